/*
 * Turns a row of star buttons into a rating and reports it when the player confirms or closes.
 * Init ties each star to its index, a press stores that index in _starCount, and RedrawStars
 * paints the row from it; the rate button later reads the same value. The index starts at zero, so
 * the reported rating is _starCount + 1, which leaves 0 free for closing without a rating.
 */
#include "game/UI/Windows/RateGameWindow.h"

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/UI/TextLabel.h"
#include "game/Enums/GameEvents.h"
#include "game/GameResourcesTools.h"
#include "game/ServiceSettings.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

using Korvel::Localization::Localization;
using Korvel::Tools::AppEventsProvider;
using Korvel::UI::BaseButton;

void RateGameWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_title", _title);
    visitor("_starsText", _starsText);
    visitor("_text", _text);
    visitor("_btnRate", _btnRate);
    visitor("_stars", _stars);
}

bool RateGameWindow::ShouldOffer(std::int32_t level) {
    // Level 4 is refused and level 5 passes while the marker is absent. The level is tested first,
    // so earlier levels never read the store.
    return level >= OFFER_AFTER_LEVEL && !Engine::KeyValueStore::Current().Has(SHOWED_KEY);
}

void RateGameWindow::Init() {
    // kTopStar is an index, so the row needs kTopStar + 1 = 5 entries. A wrong count is only
    // logged: the loops run over the stars there are and skip null ones.
    if (IsNotInitialized() && (_stars.size() != static_cast<std::size_t>(kTopStar + 1) || !_btnRate)) {
        Engine::Log::Error("RateGameWindow '{}' needs five stars and a rate button (it has {} stars{})",
                           GetGameObject().Name(), _stars.size(), _btnRate ? "" : " and no button");
    }
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        if (BaseButton* star = _stars[i].Get()) {
            const auto index = static_cast<std::int32_t>(i);
            // The index is captured by value because the callback runs long after this pass of the
            // loop.
            star->SetCallback([this, index] { OnStarPressed(index); });
        }
    }
    if (BaseButton* rate = _btnRate.Get()) {
        rate->SetCallback([this] { OnPressedRate(); });
    }
    BaseWindow::Init();
}

// The texts are set as the window is initialised and when the language changes, not as it opens:
// the win that brings it up costs no text.
void RateGameWindow::UpdateLocalization() {
    const auto set = [](const Engine::Ref<Engine::TextLabel>& label, std::string_view token) {
        if (Engine::TextLabel* text = label.Get()) {
            text->SetText(Localization::Localized(token));
        }
    };
    set(_title, "rate_title");
    set(_text, "rate_text");
    set(_starsText, "rate_stars_text");
    if (BaseButton* rate = _btnRate.Get()) {
        // The button is handed the token itself, unlike the labels above, which get text already
        // looked up.
        rate->SetText("rate_button");
    }
    BaseWindow::UpdateLocalization();
}

Korvel::UI::BaseUI& RateGameWindow::Open() {
    // Must come before RedrawStars, which would otherwise paint the choice left from the previous
    // opening.
    _starCount = kTopStar;
    // Marked on opening, so the offer is used up even if the player closes the window without
    // rating.
    Mark(SHOWED_KEY);
    RedrawStars();
    return BaseWindow::Open();
}

void RateGameWindow::RedrawStars() {
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        if (BaseButton* star = _stars[i].Get()) {
            // With _starCount at 2, stars 0 to 2 are lit and 3 and 4 are grey, a rating of 3.
            const bool grey = _starCount < static_cast<std::int32_t>(i);
            star->SetSprite(GameResourcesTools::GetSprite(grey ? GREY_STAR_SPRITE : STAR_SPRITE));
        }
    }
}

void RateGameWindow::OnStarPressed(std::int32_t index) {
    _starCount = index;
    RedrawStars();
}

void RateGameWindow::OnPressedRate() {
    if (_starCount == kTopStar) {
        Engine::Application::OpenURL(ServiceSettings::StoreUrl());
    }
    AppEventsProvider::TriggerEvent(GameEvents::Rate_us, {_starCount + 1});
    Mark(RATED_KEY);
    Close();
}

void RateGameWindow::OnPressedClose() {
    // OnPressedRate calls Close rather than this method, and RATED_KEY is not written here.
    AppEventsProvider::TriggerEvent(GameEvents::Rate_us, {0});
    BaseWindow::OnPressedClose();
}

void RateGameWindow::Mark(std::string_view key) {
    // Written at once: a marker that waited for the next save would let the window come back after
    // a restart.
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetString(key, "");
    store.Save();
}

}  // namespace Game::UI::Windows
