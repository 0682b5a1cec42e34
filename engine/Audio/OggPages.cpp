/*
 * Walks the bytes page by page, taking each page's length from its own header and segment table,
 * and verifies its checksum before stepping to the next. Each length is tested against the bytes
 * left before anything that far in is read. The walk succeeds only if the page flagged as the
 * stream's last ends exactly where the input does; the first failure stops it with a reason.
 */
#include "engine/Audio/OggPages.h"

#include <fmt/core.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine {
namespace {

// A page's header: "OggS", version, flags, granule position (8), serial (4), sequence (4),
// checksum (4), segment count; then the segment table and the body.
constexpr std::size_t kHeaderBytes = 27;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentCountAt = 26;
constexpr std::size_t kFlagsAt = 5;
constexpr unsigned char kEndOfStream = 0x04;

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, start 0.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // The byte enters at the top because bits leave from there. For i = 1, seven shifts bring
        // the bit to position 31 and the eighth pushes it out, giving 0x04C11DB7.
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
        }
        table[i] = r;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The page's checksum, computed with its own checksum field taken as zero.
std::uint32_t PageChecksum(std::span<const unsigned char> page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Bytes 22 to 25 hold the stored checksum itself, so they are replaced by zero.
        const unsigned char byte = i >= kChecksumAt && i < kChecksumAt + 4 ? 0 : page[i];
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Built by shifts, so the result does not depend on the host's byte order: 78 56 34 12 gives
// 0x12345678.
std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

}  // namespace

bool OggPages::AreWhole(std::span<const unsigned char> bytes, std::string& error) {
    std::size_t at = 0;
    int pages = 0;
    bool ended = false;
    while (at < bytes.size()) {
        if (ended) {
            error = fmt::format("bytes follow the end of its stream, at byte {}", at);
            return false;
        }
        const std::span<const unsigned char> rest = bytes.subspan(at);
        if (rest.size() < kHeaderBytes || rest[0] != 'O' || rest[1] != 'g' || rest[2] != 'g' ||
            rest[3] != 'S') {
            error = fmt::format("page {} is cut short or is not an Ogg page, at byte {}", pages + 1, at);
            return false;
        }
        const std::size_t segments = rest[kSegmentCountAt];
        if (rest.size() < kHeaderBytes + segments) {
            error = fmt::format("page {} is cut short, at byte {}", pages + 1, at);
            return false;
        }
        // The table entries add up to the body length: two segments of 255 and 10 make 265, and
        // the page 27 + 2 + 265 = 294 bytes.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            body += rest[kHeaderBytes + i];
        }
        const std::size_t size = kHeaderBytes + segments + body;
        if (rest.size() < size) {
            error = fmt::format("page {} is cut short: the file ends {} bytes into its {}", pages + 1,
                                rest.size(), size);
            return false;
        }
        const std::span<const unsigned char> page = rest.first(size);
        if (PageChecksum(page) != LittleEndian32(page.data() + kChecksumAt)) {
            error = fmt::format("page {} does not match its checksum, at byte {}", pages + 1, at);
            return false;
        }
        // Kept for the next turn of the loop, where any further byte is an error.
        ended = (page[kFlagsAt] & kEndOfStream) != 0;
        ++pages;
        at += size;
    }
    // Empty input skips the loop and arrives here with no pages counted.
    if (!ended) {
        error = pages == 0 ? "it is empty"
                           : fmt::format("it stops after page {}, before its stream's end", pages);
        return false;
    }
    return true;
}

}  // namespace Engine
