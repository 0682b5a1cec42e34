/*
 * Checks text against the well-formed byte sequences of UTF-8. IsWellFormed walks from one
 * sequence to the next by the length SequenceLength returns and gives up at the first 0.
 */
#include "engine/Serialization/Utf8.h"

namespace Engine {
namespace {

bool InRange(std::string_view text, std::size_t at, unsigned char low, unsigned char high) {
    if (at >= text.size()) {
        return false;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte >= low && byte <= high;
}

}  // namespace

// `at` must lie inside the text, since the lead byte is read unchecked; the bytes after it are
// checked against the end.
std::size_t Utf8::SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range depends on the lead byte; it is what rules out overlong forms,
    // surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0, as does a stray
    // continuation byte. For E2 82 AC the lead gives length 3, both followers lie in 80..BF, and 3
    // is returned.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (!InRange(text, at + 1, low, high)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!InRange(text, at + i, 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool Utf8::IsWellFormed(std::string_view text) {
    // An empty text is well-formed.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace Engine
