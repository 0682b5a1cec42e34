/*
 * Checks that a vibration request reaches the installed device only while the setting allows it,
 * and that the request is recorded in any case. The device, the call record, the settings and the
 * current store are all shared state, so the fixture sets them up before each test and puts them
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Store/KeyValueStore.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "game/GameSettings.h"
#include "game/Model/VibratorModel.h"

namespace {

using Game::GameSettings;
using Game::Model::VibratorModel;

// The device is a plain function that cannot capture the fixture, so the durations live in a
// static.
std::vector<std::int64_t>& Vibrated() {
    static std::vector<std::int64_t> durations;
    return durations;
}

void RecordingDevice(std::int64_t milliseconds) {
    Vibrated().push_back(milliseconds);
}

// A phone's vibrator installed as the device, over a fresh store (vibration on, as for a new player).
class VibratorModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store must be current before the settings load, since they are read from it.
        _previous = Engine::KeyValueStore::SetCurrent(&_store);
        GameSettings::Load();
        Vibrated().clear();
        VibratorModel::ClearCalls();
        VibratorModel::SetDevice(&RecordingDevice);
    }
    void TearDown() override {
        VibratorModel::SetDevice(nullptr);
        VibratorModel::ClearCalls();
        GameSettings::Load();  // drops what this test switched
        // Puts the earlier store back before _store is destroyed, so no pointer to it remains.
        Engine::KeyValueStore::SetCurrent(_previous);
    }

    Engine::MemoryKeyValueStore _store;
    Engine::KeyValueStore* _previous = nullptr;
};

TEST_F(VibratorModelTest, TheDeviceVibratesOnlyWhileThePlayerHasVibrationOn) {
    const struct {
        const char* name;
        bool switchedOff;
        std::vector<std::int64_t> vibrated;
    } cases[] = {
        {"vibration on", false, {40}},
        {"vibration off", true, {}},
    };
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.name);
        Vibrated().clear();
        VibratorModel::ClearCalls();
        // True switches vibration off here, which is why the second case expects an empty list.
        GameSettings::Instance().SetVibration(setting.switchedOff);
        VibratorModel::Vibrate(40);
        EXPECT_EQ(Vibrated(), setting.vibrated);
        EXPECT_EQ(VibratorModel::Calls().size(), 1u) << "what the game asked for is recorded either way";
    }
}

TEST_F(VibratorModelTest, WithoutADeviceNothingVibratesAndTheCallIsStillRecorded) {
    VibratorModel::SetDevice(nullptr);
    VibratorModel::Vibrate(25);
    EXPECT_TRUE(Vibrated().empty());
    EXPECT_EQ(VibratorModel::Calls(), (std::vector<VibratorModel::Call>{{"vibrate", {25}}}));
}

}  // namespace
