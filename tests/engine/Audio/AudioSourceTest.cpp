/*
 * Checks what an AudioSource asks of the audio backend when it is played, changed, switched off or
 * destroyed. A test that needs a backend makes a RecordingAudioBackend, which writes each request
 * down as a line of text, and compares those lines with the expected ones; a test without one
 * shows how a source behaves when nothing can sound. The sources sit on game objects in the active
 * scene, which is shared between tests and so is emptied after each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Audio/AudioBackend.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "tests/testing/RecordingAudioBackend.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::GameObject;
using Engine::LogCapture;
using Engine::LogLevel;
using Strings = std::vector<std::string>;

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _theme.SetName("Theme");
        _tap.SetName("Tap");
    }
    // Runs after the test's locals, the recording backend among them, are gone, but before the
    // fixture's clips are destroyed, so no source outlives the clip it was given.
    void TearDown() override { Engine::Scene::Active().Clear(); }

    // The scene's object keeps the source; the pointer is borrowed and ends with that object.
    static AudioSource* MakeSource(const char* name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }

    AudioClip _theme{30.0f};
    AudioClip _tap{0.2f};
};

TEST_F(AudioSourceTest, WithoutABackendNothingSoundsAndNothingFails) {
    AudioSource* source = MakeSource("Music");
    source->SetClip(&_theme);
    source->Play();
    source->PlayOneShot(_tap);
    EXPECT_FALSE(source->IsPlaying());
    source->Stop();
}

TEST_F(AudioSourceTest, PlayStartsTheClipWithTheSourceSettingsAndOneShotsPlayOverIt) {
    Testing::RecordingAudioBackend backend;
    AudioSource* source = MakeSource("Music");
    source->Play();
    EXPECT_TRUE(backend.Calls().empty()) << "no clip, nothing to play";

    source->SetClip(&_theme);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    // Drops whatever the setters above sent, so that the comparison starts at Play.
    backend.ClearCalls();
    source->Play();
    // The one-shot's scale is recorded as it was passed, x0.5, and not multiplied by the source's
    // own volume of 0.5.
    source->PlayOneShot(_tap, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(backend.Calls(),
              (Strings{"Play Music Theme loop=1 mute=0 volume=0.5", "OneShot Music Tap x0.5", "Stop Music"}));
}

TEST_F(AudioSourceTest, MuteAndVolumeReachWhatIsAlreadyPlaying) {
    Testing::RecordingAudioBackend backend;
    AudioSource* source = MakeSource("Effects");
    source->SetClip(&_theme);
    source->Play();
    backend.ClearCalls();
    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying()) << "muted, not stopped";
    // One changed setting sends all three: loop=0 and volume=1 are the untouched defaults.
    EXPECT_EQ(backend.Calls(), Strings{"Refresh Effects loop=0 mute=1 volume=1"});
}

TEST_F(AudioSourceTest, VolumeStaysBetweenSilentAndFull) {
    AudioSource* source = MakeSource("Music");
    struct Case {
        float Set;
        float Expected;
    };
    // NaN needs its own case because it compares false with both bounds, so a plain clamp would
    // let it through; it has to end as silence.
    const std::vector<Case> cases = {{0.25f, 0.25f},
                                     {-1.0f, 0.0f},
                                     {3.0f, 1.0f},
                                     {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                     {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& c : cases) {
        source->SetVolume(c.Set);
        EXPECT_EQ(source->Volume(), c.Expected) << c.Set;
    }
}

TEST_F(AudioSourceTest, AnInactiveSourceStopsAndRefusesToPlay) {
    Testing::RecordingAudioBackend backend;
    AudioSource* source = MakeSource("Music");
    source->SetClip(&_theme);
    source->Play();
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());

    backend.ClearCalls();
    LogCapture log;
    source->Play();
    source->PlayOneShot(_tap);
    EXPECT_TRUE(backend.Calls().empty());
    // Play and PlayOneShot warn once each. The same capture goes on counting, so the refused Play
    // at the end makes it 3.
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled"), 2);

    source->GetGameObject().SetActive(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    backend.ClearCalls();
    source->Play();
    EXPECT_TRUE(backend.Calls().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled"), 3);
}

TEST_F(AudioSourceTest, ADestroyedSourceIsReleased) {
    Testing::RecordingAudioBackend backend;
    AudioSource* source = MakeSource("Music");
    source->SetClip(&_theme);
    source->Play();
    Engine::Scene::DestroyImmediate(&source->GetGameObject());
    // Stops the test here if nothing was recorded, as back() on an empty list is undefined.
    ASSERT_FALSE(backend.Calls().empty());
    EXPECT_EQ(backend.Calls().back(), "Release Music");
}

}  // namespace
