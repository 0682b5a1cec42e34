#include "platform/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/sdl/SdlRenderer.h"

namespace Platform {

namespace {

// An SDL stream that only appends to a text in memory: the PNG is made whole before any byte goes to
// the file, so that every write to the file can be checked here rather than inside the encoder.
SDL_RWops* AppendingTo(std::string& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64 /*offset*/, int whence) -> Sint64 {
        // The encoder only asks where it is; the text grows at its end.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? self->size(self)
                                                              : SDL_SetError("cannot seek");
    };
    stream->read = [](SDL_RWops* /*self*/, void* /*data*/, size_t /*size*/, size_t /*count*/) -> size_t {
        return 0;
    };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Writes the bytes to the file, checking every step up to its close; the reason on failure.
std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    std::string why;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
        why = std::strerror(errno);
    }
    if (std::fclose(file) != 0 && why.empty()) {
        why = std::strerror(errno);
    }
    return why;
}

}  // namespace

bool SdlScreenshot::Save(SdlRenderer& renderer, const std::string& path, std::string& error) {
    const int width = renderer.OutputWidth();
    const int height = renderer.OutputHeight();
    // Three bytes a pixel: a screen has no transparency, whatever its buffer keeps in its alpha.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24), &SDL_FreeSurface);
    if (picture == nullptr || SDL_RenderReadPixels(renderer.Native(), nullptr, SDL_PIXELFORMAT_RGB24,
                                                   picture->pixels, picture->pitch) != 0) {
        error = "cannot read the picture to write " + path + ": " + SDL_GetError();
        return false;
    }
    std::string png;
    SDL_RWops* stream = AppendingTo(png);
    if (stream == nullptr || IMG_SavePNG_RW(picture.get(), stream, 1) != 0) {
        error = "cannot make the screenshot " + path + ": " + IMG_GetError();
        return false;
    }
    if (std::string why = WriteFile(path, png); !why.empty()) {
        error = "cannot write the screenshot " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace Platform
