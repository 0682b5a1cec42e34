/*
 * Checks that OggPages::AreWhole accepts complete Ogg streams and gives the right reason for
 * refusing damaged ones. Page builds one valid page with its checksum, Join puts pages one after
 * another, and the test then cuts, changes or extends the bytes. Each case is judged both by the
 * result and by the text left in the error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio/OggPages.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Ogg's checksum, worked out a bit at a time (the checker under test uses a table).
std::uint32_t Checksum(const Bytes& page) {
    std::uint32_t crc = 0;
    for (const unsigned char byte : page) {
        // The checksum takes the highest bit first, so each byte enters at the top of the 32 bits.
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Bits of the page's flag byte; a stream of one page sets both, giving 0x06.
constexpr unsigned char kFirst = 0x02;
constexpr unsigned char kLast = 0x04;

// One page of a stream with the flags and the body (under 255 bytes: one segment).
Bytes Page(unsigned char flags, std::uint32_t sequence, const std::string& body) {
    Bytes page = {'O', 'g', 'g', 'S', 0, flags};
    page.insert(page.end(), 8, 0);             // granule position
    page.insert(page.end(), {0x18, 0, 0, 0});  // serial
    // Lowest byte first: sequence 1 is written as 1, 0, 0, 0.
    for (int i = 0; i < 4; ++i) {              // sequence
        page.push_back(static_cast<unsigned char>(sequence >> (8 * i)));
    }
    page.insert(page.end(), 4, 0);  // checksum, filled in below
    page.push_back(1);
    page.push_back(static_cast<unsigned char>(body.size()));
    page.insert(page.end(), body.begin(), body.end());
    // Worked out while the checksum field is still zero, as Ogg requires, and only then stored.
    // The field is at byte 22, after 6 + 8 + 4 + 4 bytes.
    const std::uint32_t crc = Checksum(page);
    for (int i = 0; i < 4; ++i) {
        page[22 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
    }
    return page;
}

Bytes Join(std::initializer_list<Bytes> pages) {
    Bytes bytes;
    for (const Bytes& page : pages) {
        bytes.insert(bytes.end(), page.begin(), page.end());
    }
    return bytes;
}

TEST(OggPages, AWholeStreamPassesAndEveryWayOfDamagingItIsNamed) {
    const Bytes first = Page(kFirst, 0, "the stream's headers");
    const Bytes middle = Page(0, 1, "some sound");
    const Bytes last = Page(kLast, 2, "the last of the sound");
    const Bytes whole = Join({first, middle, last});
    Bytes flipped = whole;
    // A page's header here is 28 bytes, 27 fixed and one segment length, so byte 30 is the third
    // of the body, the "m" of "some sound".
    flipped[first.size() + 30] ^= 0x01;  // a byte of the middle page's body
    // The last body has 21 bytes, so losing 5 leaves its header whole.
    const Bytes cutInAPage(whole.begin(), whole.end() - 5);
    // Ten bytes of the second page remain, fewer than its 28-byte header.
    const Bytes cutInAHeader(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(first.size() + 10));

    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;  // empty: whole
    } cases[] = {
        {"whole", whole, ""},
        {"a single page, first and last", Page(kFirst | kLast, 0, "all of it"), ""},
        {"empty", {}, "it is empty"},
        {"cut where a page starts", Join({first, middle}), "stops after page 2, before its stream's end"},
        {"cut inside a page's body", cutInAPage, "page 3 is cut short"},
        {"cut inside a page's header", cutInAHeader, "page 2 is cut short"},
        {"a byte changed", flipped, "page 2 does not match its checksum"},
        {"bytes after its end", Join({whole, Bytes{'x'}}), "bytes follow the end of its stream"},
        {"not Ogg", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not an Ogg page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Engine::OggPages::AreWhole(c.bytes, error), std::string(c.reason).empty()) << error;
        // An empty reason is found in any text, so for whole streams only the result above counts.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
