#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "game/Model/TutorialTopic.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class Transform;
}

namespace Korvel::UI {
class BaseButton;
}

namespace Game::UI::Windows {

// A paged tutorial: one page shows at a time, and every press of one of its page buttons shows the
// next page; the press on the last page closes the window. It shows the first start's pages (how to
// swipe, what the houses want), the pages of what a level brings in (the lake, the mill, a loop), or
// both, one after another. However it closes (its last page, its close button, its back area), swipes
// are on again and the next opening starts at its first page, with only that page shown.
class TutorialWindow final : public Korvel::UI::BaseWindow {
  public:
    // The page of one topic.
    struct TopicPage {
        Model::TutorialTopic Topic = Model::TutorialTopic::Lake;
        Engine::Ref<Engine::Transform> Page;

        template <class V>
        void Fields(V& v) {
            v("Topic", Topic);
            v("Page", Page);
        }
    };

    std::string_view TypeName() const override { return "TutorialWindow"; }
    // BaseWindow's fields, then "_tutorials" (the first start's pages, in order), "_topicPages" and
    // "_tutorialButtons" (any of them turns the page).
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;
    // Opens on the first start's pages, unless OpenWith chose the pages.
    Korvel::UI::BaseUI& Open() override;
    // Opens on the first start's pages (when `firstStart`), then the page of each of `topics`.
    void OpenWith(bool firstStart, std::span<const Model::TutorialTopic> topics);
    void Close() override;

    // The page shown, from 0, among the pages of this opening.
    int TutorialIndex() const { return _tutorialIndex; }
    // The page shown; null while the window is closed.
    const Engine::Transform* ShownPage() const;

  private:
    void OnTutorialButton();
    void SetPageActive(int index, bool active);
    int PageCount() const { return static_cast<int>(_shown.size()); }

    std::vector<Engine::Ref<Engine::Transform>> _tutorials;
    std::vector<TopicPage> _topicPages;
    std::vector<Engine::Ref<Korvel::UI::BaseButton>> _tutorialButtons;
    // The pages of this opening, in order.
    std::vector<Engine::Ref<Engine::Transform>> _shown;
    int _tutorialIndex = 0;
};

}  // namespace Game::UI::Windows
