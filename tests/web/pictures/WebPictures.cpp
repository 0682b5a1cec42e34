// The browser's half of the renderer picture test: paints every fixed scene into the page's canvas
// with WebGL and prints each picture to the console, for the test to compare with the desktop's.
#include <fmt/core.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/web/WebGlRenderer.h"
#include "tests/web/pictures/PictureScenes.h"

namespace {

std::string Base64(const std::vector<Engine::Color32>& pixels) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    const std::size_t size = pixels.size() * sizeof(Engine::Color32);
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (i + 1 < size ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (i + 2 < size ? std::uint32_t{bytes[i + 2]} : 0);
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        text += i + 1 < size ? kDigits[(group >> 6) & 63] : '=';
        text += i + 2 < size ? kDigits[group & 63] : '=';
    }
    return text;
}

// One renderer and one set of scenes for the page's life: drawing them again after the context
// was lost and given back must upload the same textures again.
Platform::WebGlRenderer& Renderer() {
    static Platform::WebGlRenderer renderer("#canvas");
    return renderer;
}

std::vector<PictureTest::PictureScene>& Scenes() {
    static std::vector<PictureTest::PictureScene> scenes = PictureTest::MakePictureScenes();
    return scenes;
}

}  // namespace

// Called by the test page: one line per picture, "picture NAME WIDTH HEIGHT BASE64", its RGBA rows
// bottom first.
extern "C" void DrawPictures() {
    Platform::WebGlRenderer& renderer = Renderer();
    for (const PictureTest::PictureScene& scene : Scenes()) {
        renderer.Draw(scene.List);
        fmt::print("picture {} {} {} {}\n", scene.Name, renderer.OutputWidth(), renderer.OutputHeight(),
                   Base64(renderer.ReadPixels()));
    }
    fmt::print("pictures drawn: {}\n", Scenes().size());
    std::fflush(stdout);
}

int main() {
    fmt::print("picture renderer {}\n", Renderer().HasContext() ? "ready" : "without WebGL 2");
    return 0;
}
