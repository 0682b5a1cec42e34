#pragma once

#include <span>
#include <string>

namespace Engine {

// Checks the pages an Ogg file is made of before its sound is decoded. Both platforms' decoders
// play what they can of a stream cut short without a word; a music loop cut short would play, and
// click where it was cut. So a file is whole only when its pages follow one another to its very end,
// each complete and matching its checksum, and the last one marks the end of the stream.
class OggPages {
  public:
    // Whether `bytes` is a whole Ogg file; when not, false with the reason in `error`.
    static bool AreWhole(std::span<const unsigned char> bytes, std::string& error);
};

}  // namespace Engine
