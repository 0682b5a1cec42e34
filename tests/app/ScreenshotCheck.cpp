// Checks a screenshot the game wrote: a PNG of the expected size that shows more than one colour.
// Usage: screenshot_check FILE WIDTH HEIGHT. Prints what it found; exits 0 when the picture passes.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

// The exit status keeps two failures apart: 2 for wrong arguments, 1 for a file that cannot be
// loaded or does not pass.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        std::printf("%s: not a picture: %s\n", path, IMG_GetError());
        return 1;
    }
    // RGBA32 has four bytes a pixel whatever the file's own format was; the x * 4 step below
    // depends on it.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (picture == nullptr) {
        std::printf("%s: cannot be read: %s\n", path, SDL_GetError());
        return 1;
    }
    std::set<Uint32> colours;
    // The limit is looked at between rows only, so a row is always finished and the count can end
    // above 1000; the printed "+" says that counting stopped early.
    for (int y = 0; y < picture->h && colours.size() < 1000; ++y) {
        // Rows start pitch bytes apart, which can be more than w * 4.
        const auto* row =
            static_cast<const Uint8*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch;
        for (int x = 0; x < picture->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof(pixel));
            colours.insert(pixel);
        }
    }
    // IMG_Load also accepts other formats, so the file is opened again to look at its signature.
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    const bool png = file != nullptr && IMG_isPNG(file) != 0;
    if (file != nullptr) {
        SDL_RWclose(file);
    }
    std::printf("%s: %s %d x %d, %zu%s colours\n", path, png ? "PNG" : "not a PNG:", picture->w, picture->h,
                colours.size(), colours.size() >= 1000 ? "+" : "");
    const bool passes = png && picture->w == width && picture->h == height && colours.size() > 1;
    SDL_FreeSurface(picture);
    return passes ? 0 : 1;
}
