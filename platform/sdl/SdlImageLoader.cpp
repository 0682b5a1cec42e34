#include "platform/sdl/SdlImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/core.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"

namespace Platform {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::string_view kBorderKeyword = "Border";
// Text entries before the pixels are a few short lines; anything longer is not ours.
constexpr std::uint32_t kLongestText = 256;

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// What the game reads from a PNG file before decoding it: its size, so that a file claiming a huge
// picture is refused before any memory is taken for it, and its "Border" text entry, if one comes
// before the pixels.
struct PngHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::optional<std::string> Border;
};

// Nothing when the file does not start as a PNG file does (signature, then the IHDR chunk).
std::optional<PngHeader> ReadHeader(const std::string& file) {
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
            in.seekg(static_cast<std::streamoff>(length - size.size()) + 4, std::ios::cur);
            continue;
        }
        if (type == "IDAT" || type == "IEND") {
            break;
        }
        if (type == "tEXt" && length <= kLongestText) {
            std::string text(length, '\0');
            if (!in.read(text.data(), length)) {
                break;
            }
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

// Four pixel counts, none negative; nothing when the text is anything else.
std::optional<glm::vec4> ParseBorder(const std::string& text) {
    std::istringstream in(text);
    glm::vec4 border;
    if (!(in >> border.x >> border.y >> border.z >> border.w) || !(in >> std::ws).eof()) {
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(border[i] >= 0.0f && border[i] <= static_cast<float>(Engine::Texture::kMaximumSize))) {
            return std::nullopt;
        }
    }
    return border;
}

}  // namespace

void SdlImageLoader::Register() {
    // Decoding PNG needs no video subsystem; initialising the codec once keeps later loads quick.
    static const bool initialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    (void)initialised;
    Engine::Resources::RegisterFileLoader("png", [](const std::string& file, std::string& error) {
        return std::unique_ptr<Engine::Asset>(Load(file, error));
    });
}

std::unique_ptr<Engine::Sprite> SdlImageLoader::Load(const std::string& file, std::string& error) {
    const std::optional<PngHeader> png = ReadHeader(file);
    if (!png) {
        error = "not a PNG picture (the file does not start as one)";
        return nullptr;
    }
    // A small file may decode to a huge picture: its size is checked before any memory is taken.
    constexpr auto kMaximum = static_cast<std::uint32_t>(Engine::Texture::kMaximumSize);
    if (png->Width < 1 || png->Height < 1 || png->Width > kMaximum || png->Height > kMaximum) {
        error = fmt::format("the picture is {} x {} pixels; the game takes 1 to {} on each side", png->Width,
                            png->Height, kMaximum);
        return nullptr;
    }
    const std::int64_t area = std::int64_t{png->Width} * png->Height;
    if (area > Engine::Texture::kMaximumPixels) {
        error =
            fmt::format("the picture is {} x {} pixels, {} in all; the game takes at most {} (2048 x 2048)",
                        png->Width, png->Height, area, Engine::Texture::kMaximumPixels);
        return nullptr;
    }
    if (Engine::Texture::PixelsAlive() + area > kPixelBudget) {
        error = fmt::format(
            "the picture's {} pixels would take the pictures in memory past the {} pixels they may have "
            "together ({} are in use)",
            area, kPixelBudget, Engine::Texture::PixelsAlive());
        return nullptr;
    }
    const Surface decoded(IMG_Load(file.c_str()));
    if (decoded == nullptr) {
        error = fmt::format("not a readable picture ({})", IMG_GetError());
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A in memory whatever the machine's endianness: Color32's.
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (rgba == nullptr) {
        error = fmt::format("the picture's pixels cannot be converted ({})", SDL_GetError());
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (SDL_LockSurface(rgba.get()) != 0) {
        error = fmt::format("the picture's pixels cannot be read ({})", SDL_GetError());
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first.
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = bytes + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        Engine::Color32* target = pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
        for (int x = 0; x < width; ++x, source += 4) {
            target[x] = {source[0], source[1], source[2], source[3]};
        }
    }
    SDL_UnlockSurface(rgba.get());

    std::unique_ptr<Engine::Texture> texture = Engine::Texture::Create(width, height, std::move(pixels));
    if (texture == nullptr) {
        error = "the picture's pixels do not make a texture";
        return nullptr;
    }
    glm::vec4 border(0.0f);
    if (png->Border) {
        if (const std::optional<glm::vec4> parsed = ParseBorder(*png->Border)) {
            border = *parsed;
        } else {
            Engine::Log::Error(
                "{}: the border \"{}\" is not four pixel counts (left bottom right top); the "
                "picture stretches whole",
                file, *png->Border);
        }
    }
    const std::string name = std::filesystem::path(file).stem().string();
    texture->SetName(name);
    std::unique_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(
        std::move(texture), {0.5f, 0.5f}, Engine::Sprite::kDefaultPixelsPerUnit, border);
    if (sprite != nullptr) {
        sprite->SetName(name);
    }
    return sprite;
}

}  // namespace Platform
