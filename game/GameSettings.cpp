/*
 * Keeps one shared settings object in step with its JSON text in the key-value store. Loading
 * checks the whole text before it fills a new object; each setter changes its field, writes all
 * the switches back and then tells the listeners. The same Fields method drives checking, reading
 * and writing, so a switch added there takes part in all three.
 */
#include "game/GameSettings.h"

#include <fmt/core.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"
#include "engine/Store/KeyValueStore.h"

namespace Game {
namespace {

using Json = nlohmann::ordered_json;

// Finds the first switch that the stored object holds as something else than true or false.
class SwitchCheck {
  public:
    explicit SwitchCheck(const Json& json) : _json(json) {}

    // A missing switch passes and keeps its default. Only the first wrong one is kept for the
    // message: a stored number 1 gives "'_muteMusic' holds number instead of true or false".
    void operator()(const char* name, bool& /*value*/) {
        auto it = _json.find(name);
        if (_wrong.empty() && it != _json.end() && !it->is_boolean()) {
            _wrong = fmt::format("'{}' holds {} instead of true or false", name, it->type_name());
        }
    }
    const std::string& Wrong() const { return _wrong; }

  private:
    // Only a reference, so the parsed JSON must outlive the check.
    const Json& _json;
    std::string _wrong;
};

// Reads the stored text into the settings; on failure says why and leaves them as they are. The
// switches are checked before any is read, so a half-readable text changes none of them.
bool Read(const std::string& text, GameSettings& settings, std::string& why) {
    Json json;
    if (!Engine::JsonText::Parse(text, json, why)) {
        return false;
    }
    if (!json.is_object()) {
        why = fmt::format("expected a JSON object, found {}", json.type_name());
        return false;
    }
    SwitchCheck check(json);
    settings.Fields(check);
    if (!check.Wrong().empty()) {
        why = check.Wrong();
        return false;
    }
    Engine::JsonReader reader(json, std::string(GameSettings::KEY));
    reader(nullptr, settings);
    return true;
}

}  // namespace

std::shared_ptr<GameSettings> GameSettings::_instance;

GameSettings& GameSettings::Instance() {
    if (!_instance) {
        Load();
    }
    return *_instance;
}

void GameSettings::Load() {
    // The constructor is private, which rules out std::make_shared; the shared pointer is still
    // needed for weak_from_this to work.
    std::shared_ptr<GameSettings> settings(new GameSettings());
    const Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    if (store.Has(KEY)) {
        std::string why;
        if (!Read(store.GetString(KEY), *settings, why)) {
            Engine::Log::Error(
                "Player settings under \"{}\" cannot be read ({}); music, sounds and vibration stay on "
                "until a switch is changed, which writes the settings anew",
                KEY, why);
        }
    }
    // Published even after a failed read, with the defaults, so Instance always has an object to
    // return.
    _instance = std::move(settings);
}

void GameSettings::Save() {
    GameSettings& settings = Instance();
    Engine::JsonWriter writer;
    writer(nullptr, settings);
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetString(KEY, Engine::JsonText::Dump(writer.Result()));
    store.Save();
}

void GameSettings::SetMuteMusic(bool value) {
    _muteMusic = value;
    Changed();
}

void GameSettings::SetMuteSound(bool value) {
    _muteSound = value;
    Changed();
}

void GameSettings::SetVibration(bool value) {
    _vibration = value;
    Changed();
}

void GameSettings::Changed() {
    // Saving comes first, so listeners run when the new value is already in the store.
    Save();
    SoundChangedEvent.Raise();
}

}  // namespace Game
