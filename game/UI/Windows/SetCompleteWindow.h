#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class TextLabel;
}

namespace Game::UI::Windows {

// The end of the set: "Every house is lit", with how many levels the player has lit. It opens over
// the level-complete window the first time the last shipped level is won, once per player (the store
// keeps SHOWN_KEY from the moment it opens); its button closes it, and the levels go on as ever.
class SetCompleteWindow final : public Korvel::UI::BaseWindow {
  public:
    static constexpr std::string_view SHOWN_KEY = "set_complete_shown";

    std::string_view TypeName() const override { return "SetCompleteWindow"; }
    // BaseWindow's fields, then "_levels".
    void Fields(Engine::FieldVisitor& visitor) override;

    // Whether winning `level`, in a set of `levels`, opens the window now.
    static bool ShouldOffer(std::int32_t level, std::int32_t levels);
    // Shows the number of levels in the set, marks the window shown and opens it.
    void Show(std::int32_t levels);

  private:
    Engine::Ref<Engine::TextLabel> _levels;
};

}  // namespace Game::UI::Windows
