/*
 * Checks how the sound player turns requests for music and effects into work for two audio
 * sources, and how it obeys the mute switches. The fixture builds the player from a JSON template
 * over stub clips, keeps the settings in an in-memory store and lets a backend record the audio
 * calls as text. A test creates the player, calls Init, then plays sounds or flips switches in the
 * settings, which reach the player through their change event. The outcome is read from the
 * sources' mute state or from the recorded calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/GameSettings.h"
#include "game/GameSounds.h"
#include "tests/game/BalanceAssets.h"
#include "tests/testing/RecordingAudioBackend.h"

namespace Game {
namespace {

using Enums::GameSoundType;
using Strings = std::vector<std::string>;

// The sound player as the scene holds it: a table of clips (two pieces of music, two Tap rows, a
// ButtonClick row without a clip, no Open row) and the music and effects sources on two child objects.
constexpr const char* kSoundsTemplate = R"({"$type": "Template", "root": {"name": "Sounds",
    "components": [{"type": "GameSounds", "fields": {
        "_sounds": [{"Type": 1, "Clip": {"asset": "Sounds/Theme"}},
                    {"Type": 11, "Clip": {"asset": "Sounds/Hush"}},
                    {"Type": 3, "Clip": {"asset": "Sounds/TapSoft"}},
                    {"Type": 3, "Clip": {"asset": "Sounds/TapLoud"}},
                    {"Type": 2, "Clip": null}],
        "_sourceMusic": {"ref": 2}, "_sourceSound": {"ref": 3}}}],
    "children": [{"name": "Music", "id": 2, "components": [{"type": "AudioSource"}]},
                 {"name": "Effects", "id": 3, "components": [{"type": "AudioSource"}]}]}})";

// Adds sounds to the balance assets: stub clips, the player's template, and settings that do not
// touch the store in use outside the test.
class GameSoundsTest : public Testing::BalanceAssets {
  protected:
    void SetUp() override {
        BalanceAssets::SetUp();
        Engine::ComponentRegistry::Register<Engine::AudioSource>("AudioSource");
        // Makes a clip without looking at the file, so the files written below only have to exist.
        Engine::Resources::RegisterFileLoader("wav", [](const std::string&, std::string&) {
            return std::unique_ptr<Engine::Asset>(new Engine::AudioClip(1.0f));
        });
        // The names are those the template's rows refer to.
        for (const char* clip : {"Theme", "Hush", "TapSoft", "TapLoud"}) {
            WriteFile(std::string("Sounds/") + clip + ".wav");
        }
        WriteAsset("Scenes/Sounds", kSoundsTemplate);
        // The store has to be swapped before Load, which reads from the current one.
        _previousStore = Engine::KeyValueStore::SetCurrent(&_store);
        GameSettings::Load();
    }
    void TearDown() override {
        // The order matters: the player goes first, while the settings it listens to are still
        // there, then the load drops other listeners, and only then does the old store return.
        Engine::Scene::Active().Clear();
        GameSettings::Load();
        Engine::KeyValueStore::SetCurrent(_previousStore);
        BalanceAssets::TearDown();
    }

    // Puts a copy of the template into the active scene; the reference is good until the scene is
    // cleared or the object destroyed.
    GameSounds& CreateSounds() {
        Engine::GameObject* sounds = Engine::Resources::LoadTemplate("Scenes/Sounds");
        EXPECT_NE(sounds, nullptr);
        Engine::GameObject* copy = Engine::Instantiate(*sounds, nullptr);
        return *copy->GetComponent<GameSounds>();
    }
    // Finds a source by the name of its child object in the template, "Music" or "Effects", so the
    // player must have been created before.
    static Engine::AudioSource& Source(const char* name) {
        return *Engine::Scene::Active().Find(name)->GetComponent<Engine::AudioSource>();
    }

    // As a member it is there before SetUp and outlives TearDown, so it covers the sources' whole
    // life.
    Testing::RecordingAudioBackend _backend;

  private:
    Engine::MemoryKeyValueStore _store;
    Engine::KeyValueStore* _previousStore = nullptr;
};

TEST_F(GameSoundsTest, TheCreatedComponentIsTheInstance) {
    EXPECT_EQ(GameSounds::Instance(), nullptr);
    GameSounds& sounds = CreateSounds();
    EXPECT_EQ(GameSounds::Instance(), &sounds);
    // Clearing the scene destroys the component, and Instance must not keep pointing at it.
    Engine::Scene::Active().Clear();
    EXPECT_EQ(GameSounds::Instance(), nullptr);
}

TEST_F(GameSoundsTest, InitAppliesTheMuteSwitchesAndFollowsTheirChanges) {
    // Switched before the player exists, so no event can tell it: Init has to read the setting
    // itself.
    GameSettings::Instance().SetMuteMusic(true);
    GameSounds& sounds = CreateSounds();
    sounds.Init();
    EXPECT_TRUE(Source("Music").Mute());
    EXPECT_FALSE(Source("Effects").Mute());

    GameSettings::Instance().SetMuteMusic(false);
    GameSettings::Instance().SetMuteSound(true);
    EXPECT_FALSE(Source("Music").Mute());
    EXPECT_TRUE(Source("Effects").Mute());
}

TEST_F(GameSoundsTest, MusicLoopsFromItsStartAndStaysOffWhileMuted) {
    GameSounds& sounds = CreateSounds();
    sounds.Init();
    sounds.PlayMusic(GameSoundType::Background);
    EXPECT_TRUE(Source("Music").IsPlaying());
    // The text gives the source, the clip and the play settings; Theme is the clip in the table's
    // row of Type 1.
    EXPECT_EQ(_backend.Calls().back(), "Play Music Theme loop=1 mute=0 volume=1");

    GameSettings::Instance().SetMuteMusic(true);
    EXPECT_TRUE(Source("Music").Mute()) << "what plays is muted at once";
    // Drops what the switch itself recorded, so that the check below sees PlayMusic alone.
    _backend.ClearCalls();
    sounds.PlayMusic(GameSoundType::Background);
    EXPECT_TRUE(_backend.Calls().empty());

    GameSettings::Instance().SetMuteMusic(false);
    sounds.PlayMusic(GameSoundType::Background);
    // Only the last call is compared, so calls made by the switch do not matter.
    EXPECT_EQ(_backend.Calls().back(), "Play Music Theme loop=1 mute=0 volume=1");
}

TEST_F(GameSoundsTest, MusicAskedForWhileMutedIsWhatSoundsWhenSwitchedOn) {
    GameSounds& sounds = CreateSounds();
    sounds.Init();
    sounds.PlayMusic(GameSoundType::Background);
    GameSettings::Instance().SetMuteMusic(true);
    sounds.PlayMusic(GameSoundType::BackgroundQuiet);
    // While muted the two differ: Music() is what was asked for last, the source's clip is what
    // was started last.
    EXPECT_EQ(sounds.Music(), GameSoundType::BackgroundQuiet);
    EXPECT_EQ(Source("Music").Clip()->Name(), "Theme")
        << "muted, the music asked for before plays on silently";

    // Lists the recorded calls that start music: rfind with position 0 matches only at the
    // beginning, so "OneShot ..." and other calls fall out.
    const auto starts = [this] {
        Strings played;
        std::copy_if(_backend.Calls().begin(), _backend.Calls().end(), std::back_inserter(played),
                     [](const std::string& call) { return call.rfind("Play ", 0) == 0; });
        return played;
    };
    _backend.ClearCalls();
    GameSettings::Instance().SetMuteMusic(false);
    // Exactly one start, with the new clip: Theme must not be started again on the way.
    EXPECT_EQ(starts(), Strings{"Play Music Hush loop=1 mute=0 volume=1"});
    _backend.ClearCalls();
    // Both switches announce themselves through the same event, so the player hears this one too,
    // with the music already running.
    GameSettings::Instance().SetMuteSound(true);
    EXPECT_EQ(starts(), Strings{}) << "the music asked for plays on, it does not start again";
}

TEST_F(GameSoundsTest, EffectsPlayTheFirstClipOfTheirTypeOverWhatPlays) {
    GameSounds& sounds = CreateSounds();
    sounds.Init();
    _backend.ClearCalls();
    // Opened after Init, the log holds only what the four requests below report.
    Engine::LogCapture log;
    sounds.PlaySound(GameSoundType::Tap);
    sounds.PlaySound(GameSoundType::Tap);
    sounds.PlaySound(GameSoundType::Open);         // no row
    sounds.PlaySound(GameSoundType::ButtonClick);  // a row without a clip
    // Both taps use TapSoft, the first of the two Tap rows, and the second does not replace the
    // first. The other two requests leave no call at all.
    EXPECT_EQ(_backend.Calls(), (Strings{"OneShot Effects TapSoft x1", "OneShot Effects TapSoft x1"}));
    EXPECT_TRUE(log.Entries().empty()) << "a sound the table lacks is no error";

    GameSettings::Instance().SetMuteSound(true);
    _backend.ClearCalls();
    sounds.PlaySound(GameSoundType::Tap);
    EXPECT_TRUE(_backend.Calls().empty());
}

TEST_F(GameSoundsTest, ADestroyedSoundPlayerNoLongerListensToTheSettings) {
    GameSounds& sounds = CreateSounds();
    sounds.Init();
    // Destroyed at once rather than later, so the listener must be gone before the next line
    // raises the event; one left behind would be called on a dead component.
    Engine::Scene::DestroyImmediate(&sounds.GetGameObject());
    GameSettings::Instance().SetMuteMusic(true);
    EXPECT_FALSE(GameSettings::Instance().SoundChangedEvent.HasSubscribers());
}

}  // namespace
}  // namespace Game
