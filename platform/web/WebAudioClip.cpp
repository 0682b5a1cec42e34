/*
 * Loads sound files into clips and ties each clip's life to its buffer in the page's audio.
 * Resources calls the registered loader, which goes through Load: check the size, read the bytes,
 * have SoundDecoder decode them, wrap the result in a named clip. The destructor lets the page's
 * buffer go by instance id, the same key WebAudioBackend uploads it under.
 */
#include "platform/web/WebAudioClip.h"

#include <emscripten/emscripten.h>
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/Resources/Resources.h"

namespace Platform {
namespace {

// Sound files larger than this are not the game's (its music loop is a few hundred kilobytes).
constexpr std::uintmax_t kLargestFile = 256u << 20;

// The clip is going: what still plays it stops, and its Web Audio buffer is let go.
EM_JS(void, ForgetClipBuffer, (double clipId), {
    if (Module.lamplightAudio) {
        // The page's audio exists only while a WebAudioBackend is open; a clip destroyed at
        // another time has nothing to forget.
        Module.lamplightAudio.forgetClip(clipId);
    }
});

}  // namespace

WebAudioClip::WebAudioClip(SoundDecoder::Sound sound) : _sound(std::move(sound)) {
    // Reads the member, because the parameter has been moved from by now.
    SetLength(_sound.LengthSeconds());
}

WebAudioClip::~WebAudioClip() {
    ForgetClipBuffer(static_cast<double>(InstanceId()));
}

void WebAudioClip::RegisterLoader() {
    auto loader = [](const std::string& file, std::string& error) {
        return std::unique_ptr<Engine::Asset>(Load(file, error));
    };
    // One loader serves both endings, since Decode goes by the bytes and not by the name.
    Engine::Resources::RegisterFileLoader("wav", loader);
    Engine::Resources::RegisterFileLoader("ogg", loader);
}

std::unique_ptr<WebAudioClip> WebAudioClip::Load(const std::string& file, std::string& error) {
    std::error_code status;
    const std::uintmax_t size = std::filesystem::file_size(file, status);
    // Tested before reading, so that an oversized file is never brought into memory.
    if (status || size > kLargestFile) {
        error = status ? fmt::format("the file cannot be read ({})", status.message())
                       : fmt::format("the file is {} bytes, too large for a sound", size);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // If the file does not open, this is empty and Decode refuses it.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    std::string reason;
    std::optional<SoundDecoder::Sound> sound = SoundDecoder::Decode(bytes, reason);
    if (!sound) {
        error = fmt::format("not a readable sound ({})", reason);
        return nullptr;
    }
    std::unique_ptr<WebAudioClip> clip(new WebAudioClip(std::move(*sound)));
    clip->SetName(std::filesystem::path(file).stem().string());
    return clip;
}

}  // namespace Platform
