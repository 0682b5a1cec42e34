#include "platform/sdl/SdlAudioClip.h"

#include <SDL_hints.h>
#include <SDL_mixer.h>
#include <fmt/core.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Audio/OggPages.h"
#include "engine/Resources/Resources.h"
#include "platform/sdl/SdlAudioMixer.h"

namespace Platform {

SdlAudioClip::SdlAudioClip(Mix_Chunk* chunk) : _chunk(chunk) {
    const SdlAudioMixer::Format format = SdlAudioMixer::CurrentFormat();
    // Bytes in one second of sound: 44100 Hz, 2 channels and 2 bytes per sample give 176400, so a
    // chunk of 88200 bytes lasts 0.5 s. A closed mixer reports zeros, and the length is then left
    // unset instead of dividing by zero.
    const int bytesPerSecond = format.Frequency * format.Channels * format.BytesPerSample;
    if (bytesPerSecond > 0) {
        SetLength(static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond));
    }
}

SdlAudioClip::~SdlAudioClip() {
    // Also stops the channels that still play it.
    Mix_FreeChunk(_chunk);
}

void SdlAudioClip::RegisterLoader() {
    // A static local, so repeated calls initialise the decoder once.
    static const int decoders = Mix_Init(MIX_INIT_OGG);
    (void)decoders;
    auto loader = [](const std::string& file, std::string& error) {
        return std::unique_ptr<Engine::Asset>(Load(file, error));
    };
    Engine::Resources::RegisterFileLoader("wav", loader);
    Engine::Resources::RegisterFileLoader("ogg", loader);
}

std::unique_ptr<SdlAudioClip> SdlAudioClip::Load(const std::string& file, std::string& error) {
    // Decoding converts the samples to the mixer's format, so a mixer must be open, if only the
    // silent one.
    if (!SdlAudioMixer::EnsureOpen(error)) {
        error = fmt::format("cannot decode sounds here: {}", error);
        return nullptr;
    }
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        error = fmt::format("cannot be read ({})", sizeError.message());
        return nullptr;
    }
    if (size > kMaximumFileBytes) {
        error = fmt::format("{} bytes, larger than the {} MB a sound file may have", size,
                            kMaximumFileBytes >> 20);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return nullptr;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // A file cut off before its end is damaged: refused, not played in part. SDL checks a WAV file
    // against the length its header gives; an Ogg file is checked page by page here.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 &&
        !Engine::OggPages::AreWhole(bytes, error)) {
        error = fmt::format("a damaged Ogg file: {}", error);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        error = fmt::format("not a readable sound ({})", Mix_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioClip> clip(new SdlAudioClip(chunk));
    clip->SetName(std::filesystem::path(file).stem().string());
    return clip;
}

}  // namespace Platform
