/*
 * Checks how the music, sound and vibration switches travel between the settings object and the
 * key-value store, where they lie as one JSON text under one key. The fixture puts an in-memory
 * store in place of the current one, and each test loads the settings from it, flips switches and
 * compares the text, the number of saves and the announcements. Loading drops the listeners of the
 * settings before it, so a test has to subscribe after the load.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/GameSettings.h"

namespace Game {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

class GameSettingsTest : public ::testing::Test {
  protected:
    // Keeps the store that was current, so that TearDown can put it back.
    void SetUp() override { _previous = Engine::KeyValueStore::SetCurrent(&_store); }
    void TearDown() override {
        // Runs while the test's store is still current, so the load does not touch the one put
        // back next.
        GameSettings::Load();  // drops the listeners this test subscribed
        Engine::KeyValueStore::SetCurrent(_previous);
    }

    // Saves as well, so that the text looks like one left by an earlier run, with no change
    // pending.
    void Store(const std::string& text) {
        _store.SetString(GameSettings::KEY, text);
        _store.Save();
    }
    std::string Stored() const { return _store.GetString(GameSettings::KEY); }

    Engine::MemoryKeyValueStore _store;

  private:
    Engine::KeyValueStore* _previous = nullptr;
};

TEST_F(GameSettingsTest, AFirstStartHasEverythingOnAndWritesNothing) {
    GameSettings::Load();
    const GameSettings& settings = GameSettings::Instance();
    EXPECT_FALSE(settings.IsMuteMusic());
    EXPECT_FALSE(settings.IsMuteSound());
    EXPECT_FALSE(settings.IsVibrationOff());
    // A missing key is a normal first start: loading must not write the defaults back.
    EXPECT_FALSE(_store.Has(GameSettings::KEY));
    EXPECT_EQ(_store.SaveCount(), 0);
}

TEST_F(GameSettingsTest, EverySwitchWritesTheWholeSettingsAndAnnouncesIt) {
    struct Case {
        const char* Name;
        std::function<void(GameSettings&)> Change;
        const char* Text;
    };
    // In all three fields true means off, `_vibration` too: SetVibration(true) switches vibration
    // off. The last case sets a value that does not change, and still expects a write and an
    // announcement.
    const std::vector<Case> cases = {
        {"music off", [](GameSettings& s) { s.SetMuteMusic(true); },
         R"({"_muteMusic":true,"_muteSound":false,"_vibration":false})"},
        {"sounds off", [](GameSettings& s) { s.SetMuteSound(true); },
         R"({"_muteMusic":false,"_muteSound":true,"_vibration":false})"},
        {"vibration off", [](GameSettings& s) { s.SetVibration(true); },
         R"({"_muteMusic":false,"_muteSound":false,"_vibration":true})"},
        {"music on again, as it already was", [](GameSettings& s) { s.SetMuteMusic(false); },
         R"({"_muteMusic":false,"_muteSound":false,"_vibration":false})"},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults; otherwise the first case's muted music would show up
        // in the second one's text.
        _store.DeleteKey(GameSettings::KEY);
        GameSettings::Load();
        GameSettings& settings = GameSettings::Instance();
        int announced = 0;
        settings.SoundChangedEvent.Subscribe([&] {
            ++announced;
            // Checked inside the listener, because a look after the call could not tell which came
            // first, the write or the announcement.
            EXPECT_EQ(Stored(), c.Text) << c.Name << ": written before it is announced";
        });
        // The store counts saves over all the cases, so each is measured from its own start.
        const int saves = _store.SaveCount();
        c.Change(settings);
        EXPECT_EQ(Stored(), c.Text) << c.Name;
        EXPECT_EQ(announced, 1) << c.Name;
        EXPECT_EQ(_store.SaveCount(), saves + 1) << c.Name << ": the store is saved at once";
        EXPECT_FALSE(_store.HasUnsavedChanges()) << c.Name;
    }
}

TEST_F(GameSettingsTest, StoredSwitchesAreReadBackAndMissingOnesAreOn) {
    // Holds one known switch, one unknown field and neither of the other two switches: the unknown
    // field is ignored.
    Store(R"({"_muteSound":true,"_somethingNew":3})");
    GameSettings::Load();
    const GameSettings& settings = GameSettings::Instance();
    EXPECT_FALSE(settings.MuteMusic());
    EXPECT_TRUE(settings.MuteSound());
    EXPECT_FALSE(settings.Vibration());
}

TEST_F(GameSettingsTest, AnUnreadableTextGivesTheDefaultsAndStaysUntilASwitchChanges) {
    const std::vector<std::string> texts = {
        "not json at all",
        "",
        "[true, false, true]",
        R"({"_muteMusic":"yes"})",
        R"({"_muteMusic":true,"_muteSound":1})",  // one bad switch: none of them is taken
        R"({"_vibration":null})",
        std::string(200, '[') + std::string(200, ']'),
    };
    for (const std::string& text : texts) {
        Store(text);
        LogCapture log;
        GameSettings::Load();
        GameSettings& settings = GameSettings::Instance();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        // Together with the count above: there is exactly one error, and it names the settings
        // key.
        EXPECT_EQ(log.Count(LogLevel::Error, "\"settings\""), 1) << text;
        EXPECT_FALSE(settings.MuteMusic()) << text;
        EXPECT_FALSE(settings.MuteSound()) << text;
        EXPECT_FALSE(settings.Vibration()) << text;
        EXPECT_EQ(Stored(), text) << "kept as it is";

        settings.SetMuteSound(true);
        // The new text is built from the defaults, not from the readable parts of the old one: a
        // `_muteMusic` of true beside a bad `_muteSound` is written as false.
        EXPECT_EQ(Stored(), R"({"_muteMusic":false,"_muteSound":true,"_vibration":false})") << text;
    }
}

TEST_F(GameSettingsTest, LoadingAgainStartsAFreshInstanceWithoutTheOldListeners) {
    GameSettings::Load();
    int heard = 0;
    GameSettings::Instance().SoundChangedEvent.Subscribe([&] { ++heard; });
    GameSettings::Instance().SetMuteMusic(true);
    GameSettings::Load();
    EXPECT_TRUE(GameSettings::Instance().MuteMusic()) << "read back from the store";
    GameSettings::Instance().SetMuteMusic(false);
    // The listener heard the first change only; had it survived the second load, the count would
    // be 2.
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Game
