#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class Sprite;
class Texture;

// What the game reads from a PNG file before decoding it: its size, so that a file claiming a huge
// picture is refused before any memory is taken for it, and its "Border" text entry (left, bottom,
// right, top pixel counts of a 9-sliced picture), if one comes before the pixels. Both platforms'
// picture loaders read it the same way.
struct PngHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::optional<std::string> Border;

    // Nothing when the file does not start as a PNG file does (signature, then the IHDR chunk).
    static std::optional<PngHeader> Read(const std::string& file);
    // Four pixel counts, none negative nor over a texture's largest side; nothing when the text is
    // anything else.
    static std::optional<glm::vec4> ParseBorder(const std::string& text);

    // The picture decoded from `file` as a sprite showing all of it, both named after the file, with
    // this header's border (an unreadable border is logged, and the picture stretches whole);
    // nullptr with `error` set when the pixels made no texture.
    std::unique_ptr<Sprite> MakeSprite(const std::string& file, std::unique_ptr<Texture> texture,
                                       std::string& error) const;
};

}  // namespace Engine
