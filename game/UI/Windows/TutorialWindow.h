#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class Transform;
}

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI::Windows {

// A paged tutorial: one page shows at a time, and every press of one of its page buttons shows the
// next page; the press on the last page closes the window. However it closes (its last page, its
// close button, its back area), swipes are on again and the next opening starts at the first page,
// with only that page shown.
class TutorialWindow final : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "TutorialWindow"; }
    // BaseWindow's fields, then "_tutorials" (the pages, in order) and "_tutorialButtons" (any of them
    // turns the page).
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;
    Korvel::UI::BaseUI& Open() override;
    void Close() override;

    // The page shown, from 0.
    int TutorialIndex() const { return _tutorialIndex; }

  private:
    void OnTutorialButton();
    void SetPageActive(int index, bool active);
    int PageCount() const { return static_cast<int>(_tutorials.size()); }

    std::vector<Engine::Ref<Engine::Transform>> _tutorials;
    std::vector<Engine::Ref<Korvel::UI::BaseButton>> _tutorialButtons;
    int _tutorialIndex = 0;
};

}  // namespace Game::UI::Windows
