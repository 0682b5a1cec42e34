#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class TextLabel;
}

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI::Windows {

// Asks the player for a rating of one to five stars. It opens with every star lit; a press on a
// star lights it and those before it. Confirming reports Rate_us with the stars (and opens the
// store page for five); closing it reports Rate_us 0. The store keeps SHOWED_KEY once it has been
// shown and RATED_KEY once the player rated (their presence is what counts).
//
// The game offers it once, when a level from OFFER_AFTER_LEVEL on is won and SHOWED_KEY is absent.
class RateGameWindow final : public Korvel::UI::BaseWindow {
  public:
    static constexpr std::string_view SHOWED_KEY = "IsAppRatedShowed";
    static constexpr std::string_view RATED_KEY = "IsAppRated";
    static constexpr std::string_view STAR_SPRITE = "star";
    static constexpr std::string_view GREY_STAR_SPRITE = "star_grey";
    static constexpr std::int32_t OFFER_AFTER_LEVEL = 5;
    // The index of the last of the five stars.
    static constexpr std::int32_t kTopStar = 4;

    std::string_view TypeName() const override { return "RateGameWindow"; }
    // BaseWindow's fields, then "_title", "_starsText", "_text", "_btnRate", "_stars".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Whether winning `level` should bring the window up.
    static bool ShouldOffer(std::int32_t level);

    void Init() override;
    // Every opening starts at five stars.
    Korvel::UI::BaseUI& Open() override;
    void UpdateLocalization() override;

    // The highest lit star, 0 to 4; the rating is one more.
    std::int32_t StarCount() const { return _starCount; }
    Korvel::UI::BaseButton* RateButton() const { return _btnRate.Get(); }
    const std::vector<Engine::Ref<Korvel::UI::BaseButton>>& Stars() const { return _stars; }

  protected:
    void OnPressedClose() override;

  private:
    void OnStarPressed(std::int32_t index);
    void OnPressedRate();
    void RedrawStars();
    static void Mark(std::string_view key);

    Engine::Ref<Engine::TextLabel> _title;
    Engine::Ref<Engine::TextLabel> _starsText;
    Engine::Ref<Engine::TextLabel> _text;
    Engine::Ref<Korvel::UI::BaseButton> _btnRate;
    std::vector<Engine::Ref<Korvel::UI::BaseButton>> _stars;
    std::int32_t _starCount = kTopStar;
};

}  // namespace Game::UI::Windows
