/*
 * Checks that sound files load as clips and that audio sources play them through a mixer opened on
 * SDL's dummy driver. The sounds are synthesised byte by byte, written to a temporary folder that
 * serves as the assets path, and loaded through Resources, while a LogCapture counts what was
 * reported. The first fixture opens no device; the second builds on it with an open backend and
 * two loaded clips. Scene, assets path and current backend are shared by the whole process, so
 * teardown has an order: sources go first, then the backend, then the clips.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Audio/AudioBackend.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlAudioClip.h"
#include "tests/testing/Harness.h"
#include "tests/testing/ScopedVariable.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// A mono 16-bit WAV file of `seconds` of a quiet square wave.
std::string WavBytes(int sampleRate, float seconds) {
    // The one count that the header's sizes and the loop below all use, so they agree. 22050 Hz
    // for 0.5 s gives 11025 samples.
    const auto samples = static_cast<std::uint32_t>(static_cast<float>(sampleRate) * seconds);
    std::string bytes;
    // RIFF numbers are little-endian, so the lowest byte goes first whatever the machine: 22050 is
    // 0x5622 and becomes 22 56 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 11025 samples it is 22086, in a file of 22094
    // bytes.
    put32(36 + samples * 2);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, which for mono 16-bit is twice the rate. The next two fields are bytes per
    // sample frame and bits per sample, and must agree with it.
    put32(static_cast<std::uint32_t>(sampleRate) * 2);
    put16(2);
    put16(16);
    bytes += "data";
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The sign flips every 50 samples, so a period is 100 samples: 220.5 Hz at a rate of
        // 22050. The cast keeps the two's complement bits, so -2000 is stored as 0xF830.
        put16((i / 50) % 2 == 0 ? 2000 : static_cast<std::uint16_t>(-2000));
    }
    return bytes;
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::SdlAudioClip::RegisterLoader();
        // Kept so that TearDown can put it back: the assets path is static and outlives this
        // fixture.
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        // Drops what earlier tests loaded, so that a path such as "Sounds/Tone" is looked up in
        // this test's folder.
        Engine::Resources::UnloadAll();
        std::filesystem::create_directories(_folder / "Sounds");
    }
    void TearDown() override {
        // Sources are given plain pointers to clips, so the objects go before Resources unloads
        // what they point to.
        Engine::Scene::Active().Clear();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }
    // The path is relative to the assets folder, and its directory must exist already, since a
    // stream creates none. The temporary stream closes at the end of the statement, so the file is
    // complete before a test loads it.
    void Write(const std::string& file, const std::string& bytes) const {
        std::ofstream(_folder / file, std::ios::binary) << bytes;
    }

    const std::filesystem::path& Folder() const { return _folder.Path(); }

  private:
    Testing::TempDir _folder;
    std::string _previousAssets;
};

TEST_F(SdlAudioTest, AWavFileLoadsAsAClipOfItsLength) {
    Write("Sounds/Tone.wav", WavBytes(22050, 0.5f));
    LogCapture log;
    Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_NE(dynamic_cast<Platform::SdlAudioClip*>(clip), nullptr);
    // The length comes from the decoded sound, so it is compared with a tolerance of 10 ms.
    EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
    EXPECT_EQ(clip->Name(), "Tone");
}

TEST_F(SdlAudioTest, ABrokenSoundIsOneErrorNamingItsFile) {
    // 44 bytes of header and 22050 of samples. The first 30 bytes end inside the format chunk; the
    // first half, 11047 bytes, has a full header but only about half the data it declares.
    const std::string wav = WavBytes(22050, 0.5f);
    std::ifstream shipped(Testing::Harness::ProjectAssets() / "Sounds" / "BackgroundQuiet.ogg",
                          std::ios::binary);
    const std::string music{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    // A file that failed to open would read as an empty string, and the cut-short case would then
    // only repeat the empty one.
    ASSERT_GT(music.size(), 1000u);
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"Garbage.wav", "RIFF and then nothing a sound is made of"},
        {"Empty.ogg", ""},
        {"NotVorbis.ogg", "OggS but not really"},
        {"Truncated.wav", wav.substr(0, 30)},
        // The header promises twice the samples there are: a file cut off in the copy.
        {"HalfThere.wav", wav.substr(0, wav.size() / 2)},
        // The same of the shipped music: SDL would decode the half it has.
        {"CutShort.ogg", music.substr(0, music.size() / 2)},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.file);
        Write(std::string("Sounds/") + broken.file, broken.bytes);
        // Resources takes paths without the extension: "Garbage.wav" is asked for as
        // "Sounds/Garbage".
        const std::string path = "Sounds/" + std::filesystem::path(broken.file).stem().string();
        // Made anew for each case, so the count below starts from zero.
        LogCapture log;
        EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>(path), nullptr);
        // The second request must fail as well without adding to the log: one error stands for
        // both.
        EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>(path), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
        EXPECT_NE(log.Entries()[0].Message.find(broken.file), std::string::npos) << log.Entries()[0].Message;
    }
}

// A sound file past the most is refused before it is decoded, with an error naming it; one of
// exactly the most decodes.
TEST_F(SdlAudioTest, ASoundFileLargerThanTheMostIsRefusedBeforeItIsDecoded) {
    constexpr std::uintmax_t kMost = Platform::SdlAudioClip::kMaximumFileBytes;
    // 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data chunk header, as WavBytes writes
    // them.
    constexpr std::uintmax_t kHeader = 44;
    struct Case {
        const char* Name;
        std::uintmax_t Bytes;
        bool Taken;
    };
    for (const Case& c : {Case{"Largest", kMost, true}, Case{"OneByteTooMany", kMost + 1, false},
                          Case{"Huge", kMost * 20, false}}) {
        SCOPED_TRACE(c.Name);
        const std::string file = std::string("Sounds/") + c.Name + ".wav";
        if (c.Taken) {
            const auto samples = (c.Bytes - kHeader) / 2;  // whole 16-bit samples
            // The sample count passes through seconds as a float and back, which can round it. The
            // resize that follows settles the exact file size.
            std::string wav = WavBytes(44100, static_cast<float>(samples) / 44100.0f);
            wav.resize(c.Bytes, '\0');  // to the byte: samples come in pairs of bytes
            Write(file, wav);
        } else {
            // Only its size is looked at: a short sound grown (without taking the disk) to the size.
            Write(file, WavBytes(44100, 0.1f));
            std::filesystem::resize_file(Folder() / file, c.Bytes);
        }
        LogCapture log;
        Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>(std::string("Sounds/") + c.Name);
        EXPECT_EQ(clip != nullptr, c.Taken) << (log.Entries().empty() ? "" : log.Entries()[0].Message);
        // Counts errors of any text, while the next check counts those with the expected text.
        // Together they show that a refused file logs that error and no other.
        EXPECT_EQ(log.Count(LogLevel::Error), c.Taken ? 0 : 1);
        EXPECT_EQ(log.Count(LogLevel::Error, std::string(c.Name) + ".wav: " + std::to_string(c.Bytes) +
                                                 " bytes, larger than the 16 MB a sound file may have"),
                  c.Taken ? 0 : 1);
        // Lets go of the largest clip before the next case writes its file.
        Engine::Resources::UnloadAll();
    }
}

TEST_F(SdlAudioTest, AMissingSoundIsOneErrorNamingIt) {
    LogCapture log;
    EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("Sounds/Missing"), nullptr);
    EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("Sounds/Missing"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    // No file was found, so the message can only name the path that was asked for, which has no
    // extension.
    EXPECT_NE(log.Entries()[0].Message.find("Sounds/Missing"), std::string::npos) << log.Entries()[0].Message;
}

TEST_F(SdlAudioTest, WithoutAnAudioDeviceTheGameRunsSilentSaysSoOnceAndStillLoadsItsSounds) {
    LogCapture log;
    // Declared outside the block so that the result outlives the driver setting, which is meant
    // for Open alone.
    std::unique_ptr<Platform::SdlAudioBackend> backend;
    {
        Testing::ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
        backend = Platform::SdlAudioBackend::Open();
    }
    EXPECT_EQ(backend, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the game runs silent"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
    // Current() returns a reference, so there is a backend even now; it is just not the SDL one.
    EXPECT_EQ(dynamic_cast<Platform::SdlAudioBackend*>(&Engine::AudioBackend::Current()), nullptr);

    Write("Sounds/Tone.wav", WavBytes(22050, 0.25f));
    EXPECT_NE(
        dynamic_cast<Platform::SdlAudioClip*>(Engine::Resources::Load<Engine::AudioClip>("Sounds/Tone")),
        nullptr);
    // Still the one warning from opening: loading without a device adds no message.
    EXPECT_EQ(log.Entries().size(), 1u);
}

// The backend on SDL's dummy driver: a real mixer that plays into nothing, so what the sources ask of
// it can be checked on any machine.
class SdlAudioBackendTest : public SdlAudioTest {
  protected:
    void SetUp() override {
        // The base goes first, because the sounds written below need its assets folder.
        SdlAudioTest::SetUp();
        LogCapture log;
        {
            Testing::ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
            _backend = Platform::SdlAudioBackend::Open();
        }
        if (_backend == nullptr) {
            // Skipping leaves SetUp here and the test body does not run, but TearDown still does,
            // with no backend and both clips null.
            GTEST_SKIP() << "SDL_mixer does not open on the dummy driver: "
                         << (log.Entries().empty() ? "no reason given" : log.Entries()[0].Message);
        }
        // One sound outlasts any quick sequence of calls in a test, the other is a short effect.
        Write("Sounds/Loop.wav", WavBytes(22050, 2.0f));
        Write("Sounds/Blip.wav", WavBytes(22050, 0.2f));
        _loop = Engine::Resources::Load<Engine::AudioClip>("Sounds/Loop");
        _blip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Blip");
        ASSERT_NE(_loop, nullptr);
        ASSERT_NE(_blip, nullptr);
    }
    void TearDown() override {
        // Sources go while the backend they play through is still installed. The base then unloads
        // the clips, when the mixer is already closed.
        Engine::Scene::Active().Clear();
        _backend.reset();
        SdlAudioTest::TearDown();
    }

    // The component belongs to its object in the active scene, so the reference holds until that
    // object is destroyed or the scene is cleared.
    Engine::AudioSource& NewSource(const char* name) {
        return *Engine::GameObject::Create(name)->AddComponent<Engine::AudioSource>();
    }

    std::unique_ptr<Platform::SdlAudioBackend> _backend;
    // Both clips are borrowed from Resources and are gone after UnloadAll; the fixture does not
    // delete them.
    Engine::AudioClip* _loop = nullptr;
    Engine::AudioClip* _blip = nullptr;
};

TEST_F(SdlAudioBackendTest, OpeningInstallsTheBackendAndClosingPutsTheSilentOneBack) {
    EXPECT_EQ(&Engine::AudioBackend::Current(), _backend.get());
    // Destroying the backend is what closes it and takes it out of Current().
    _backend.reset();
    EXPECT_EQ(dynamic_cast<Platform::SdlAudioBackend*>(&Engine::AudioBackend::Current()), nullptr);
}

TEST_F(SdlAudioBackendTest, AClipPlaysUntilItsSourceStopsItAndMutedStillCountsAsPlaying) {
    Engine::AudioSource& music = NewSource("Music");
    Engine::AudioSource& other = NewSource("Other");
    music.SetClip(_loop);
    music.SetLoop(true);
    EXPECT_FALSE(music.IsPlaying());
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(other.IsPlaying()) << "sources do not share what they play";

    music.SetMute(true);
    music.SetVolume(0.3f);
    EXPECT_TRUE(music.IsPlaying());

    music.Play();  // again: replaces the clip it played, still one clip
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(SdlAudioBackendTest, OneShotsAreNotTheSourcesClipAndStopWithIt) {
    Engine::AudioSource& effects = NewSource("Effects");
    effects.PlayOneShot(*_blip, 0.5f);
    effects.PlayOneShot(*_blip);
    EXPECT_FALSE(effects.IsPlaying()) << "IsPlaying is about the clip Play started";
    effects.SetMute(true);
    effects.Stop();
    EXPECT_FALSE(effects.IsPlaying());
}

// Mix_Paused(-1) counts the mixer's paused channels.
TEST_F(SdlAudioBackendTest, APausedSourceHoldsWhatItPlaysAndWhatItStartsUntilUnpaused) {
    Engine::AudioSource& music = NewSource("Music");
    Engine::AudioSource& effects = NewSource("Effects");
    music.SetClip(_loop);
    music.SetLoop(true);
    music.Play();
    effects.PlayOneShot(*_blip);
    // The baseline: two sounds have been started and neither channel is paused, so the counts
    // below come from SetPaused alone.
    EXPECT_EQ(Mix_Paused(-1), 0);

    music.SetPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the music holds, the other source's effect plays on";
    EXPECT_TRUE(music.IsPlaying()) << "held, not stopped";
    music.PlayOneShot(*_blip);
    EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started while paused holds too";

    music.SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(SdlAudioBackendTest, ASourceThatGoesAwayStopsWhatItPlays) {
    Engine::AudioSource& music = NewSource("Music");
    music.SetClip(_loop);
    music.SetLoop(true);
    music.Play();
    Engine::GameObject& object = music.GetGameObject();
    // Destroys at once, not at the end of a frame, so both `music` and `object` dangle from here
    // on.
    Engine::Scene::DestroyImmediate(&object);

    // A new source, possibly at the same address, starts with nothing playing.
    Engine::AudioSource& next = NewSource("Next");
    EXPECT_FALSE(next.IsPlaying());
}

TEST_F(SdlAudioBackendTest, ManySoundsAtOnceAreCutOffWithOneWarning) {
    Engine::AudioSource& effects = NewSource("Effects");
    LogCapture log;
    for (int i = 0; i < 100; ++i) {
        // The two-second clip is used so that the first sounds are still playing when the last are
        // asked for, and the channels run out.
        effects.PlayOneShot(*_loop);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "sounds play at once"), 1);
    effects.Stop();
    effects.PlayOneShot(*_blip);
    // Counts warnings of any text, so a complaint about the new effect would raise it to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "stopped sounds free their channels";
}

}  // namespace
