#include "game/UI/Windows/SetCompleteWindow.h"

#include "engine/Serialization/FieldVisitor.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/UI/TextLabel.h"
#include "korvel/Localization/Localization.h"

namespace Game::UI::Windows {

void SetCompleteWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_levels", _levels);
}

bool SetCompleteWindow::ShouldOffer(std::int32_t level, std::int32_t levels) {
    return level == levels && !Engine::KeyValueStore::Current().Has(SHOWN_KEY);
}

void SetCompleteWindow::Show(std::int32_t levels) {
    if (Engine::TextLabel* text = _levels.Get()) {
        text->SetText(Korvel::Localization::Localization::Localized("set_complete_levels", levels));
    }
    // Written at once: a marker that waited for the next save would let the window come back if the
    // game closed before the player moved on.
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetString(SHOWN_KEY, "");
    store.Save();
    BaseWindow::Open();
}

}  // namespace Game::UI::Windows
