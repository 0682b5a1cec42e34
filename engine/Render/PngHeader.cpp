/*
 * Reads a PNG's size and border text without decoding its pixels, and wraps a decoded texture in a
 * sprite. Read walks the chunks in file order, each a big-endian length, a type, the data and a
 * checksum that is skipped unchecked. The border stays raw text until MakeSprite has ParseBorder
 * turn it into numbers.
 */
#include "engine/Render/PngHeader.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"

namespace Engine {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::string_view kBorderKeyword = "Border";
// Text entries before the pixels are a few short lines; anything longer is not ours.
constexpr std::uint32_t kLongestText = 256;

// Widens each byte before shifting, so that a high top byte does not overflow a signed int. The
// bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<PngHeader> PngHeader::Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 8> signature{};
    if (!in.read(reinterpret_cast<char*>(signature.data()), signature.size()) || signature != kPngSignature) {
        return std::nullopt;
    }
    PngHeader png;
    std::array<unsigned char, 8> header{};
    for (bool first = true; in.read(reinterpret_cast<char*>(header.data()), header.size()); first = false) {
        const std::uint32_t length = BigEndian(header.data());
        const std::string_view type(reinterpret_cast<const char*>(header.data() + 4), 4);
        if (first) {
            std::array<unsigned char, 8> size{};
            if (type != "IHDR" || length < size.size() ||
                !in.read(reinterpret_cast<char*>(size.data()), size.size())) {
                return std::nullopt;
            }
            png.Width = BigEndian(size.data());
            png.Height = BigEndian(size.data() + 4);
            // Skips what is left of the chunk and its 4-byte checksum: a 13-byte IHDR has 5 bytes
            // left, so 9 are skipped.
            in.seekg(static_cast<std::streamoff>(length - size.size()) + 4, std::ios::cur);
            continue;
        }
        // The border counts only if it comes before the pixels, so the walk can end here.
        if (type == "IDAT" || type == "IEND") {
            break;
        }
        if (type == "tEXt" && length <= kLongestText) {
            std::string text(length, '\0');
            // A file cut short after its size still yields a header, just without a border.
            if (!in.read(text.data(), length)) {
                break;
            }
            // A zero byte parts the keyword from its text.
            const std::size_t separator = text.find('\0');
            if (separator != std::string::npos &&
                std::string_view(text).substr(0, separator) == kBorderKeyword) {
                png.Border = text.substr(separator + 1);
                break;
            }
            in.seekg(4, std::ios::cur);  // the chunk's checksum
        } else {
            in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
        }
    }
    return png;
}

std::optional<glm::vec4> PngHeader::ParseBorder(const std::string& text) {
    std::istringstream in(text);
    glm::vec4 border;
    // Only white space may follow the fourth number: "4 4 4 4 5" is refused.
    if (!(in >> border.x >> border.y >> border.z >> border.w) || !(in >> std::ws).eof()) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        // Phrased as a negated range so that NaN fails too.
        if (!(border[i] >= 0.0f && border[i] <= static_cast<float>(Texture::kMaximumSize))) {
            return std::nullopt;
        }
    }
    return border;
}

std::unique_ptr<Sprite> PngHeader::MakeSprite(const std::string& file, std::unique_ptr<Texture> texture,
                                              std::string& error) const {
    if (texture == nullptr) {
        error = "the picture's pixels do not make a texture";
        return nullptr;
    }
    glm::vec4 border(0.0f);
    // A missing border is normal and stays zero silently; only an unreadable one is logged.
    if (Border) {
        if (const std::optional<glm::vec4> parsed = ParseBorder(*Border)) {
            border = *parsed;
        } else {
            Log::Error(
                "{}: the border \"{}\" is not four pixel counts (left bottom right top); the picture "
                "stretches whole",
                file, *Border);
        }
    }
    const std::string name = std::filesystem::path(file).stem().string();
    // The texture must be named before the move below empties the pointer.
    texture->SetName(name);
    std::unique_ptr<Sprite> sprite =
        Sprite::Create(std::move(texture), {0.5f, 0.5f}, Sprite::kDefaultPixelsPerUnit, border);
    if (sprite != nullptr) {
        sprite->SetName(name);
    }
    return sprite;
}

}  // namespace Engine
