/*
 * Shows tutorial pages one at a time by switching their objects on and off. The pages of one
 * opening are gathered in _shown, and _tutorialIndex points into that list, so the two must change
 * together. OpenWith fills the list and then calls Open; a plain Open falls back to the _tutorials
 * pages. Button presses step through the list, and Close hides the current page, empties the list
 * and gives swipes back unless the level has ended.
 */
#include "game/UI/Windows/TutorialWindow.h"

#include <algorithm>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/GameModel.h"
#include "game/Model/InputModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::Windows {

namespace {

// An unset reference is skipped, so an empty slot in _tutorials still takes a press but shows
// nothing.
void SetActive(const Engine::Ref<Engine::Transform>& page, bool active) {
    if (Engine::Transform* transform = page.Get()) {
        transform->GetGameObject().SetActive(active);
    }
}

}  // namespace

void TutorialWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_tutorials", _tutorials);
    visitor("_topicPages", _topicPages);
    visitor("_tutorialButtons", _tutorialButtons);
}

void TutorialWindow::Init() {
    if (IsNotInitialized()) {
        for (const Engine::Ref<Korvel::UI::BaseButton>& button : _tutorialButtons) {
            if (button) {
                button->SetCallback([this] { OnTutorialButton(); });
            }
        }
        for (const Engine::Ref<Engine::Transform>& page : _tutorials) {
            SetActive(page, false);
        }
        for (const TopicPage& page : _topicPages) {
            SetActive(page.Page, false);
        }
        if (_tutorials.empty()) {
            Engine::Log::Error("TutorialWindow '{}' has no _tutorials pages; it opens blank",
                               GetGameObject().Name());
        }
    }
    BaseWindow::Init();
}

Korvel::UI::BaseUI& TutorialWindow::Open() {
    if (_shown.empty()) {
        _shown = _tutorials;
    }
    SetPageActive(_tutorialIndex, true);
    return BaseWindow::Open();
}

void TutorialWindow::OpenWith(bool firstStart, std::span<const Model::TutorialTopic> topics) {
    // The old page must be hidden before the list is rebuilt, since the index finds it only in the
    // old list.
    SetPageActive(_tutorialIndex, false);
    _tutorialIndex = 0;
    _shown.clear();
    if (firstStart) {
        _shown = _tutorials;
    }
    for (const Model::TutorialTopic topic : topics) {
        const auto page =
            std::find_if(_topicPages.begin(), _topicPages.end(),
                         [topic](const TopicPage& candidate) { return candidate.Topic == topic; });
        if (page != _topicPages.end() && page->Page) {
            _shown.push_back(page->Page);
        } else {
            Engine::Log::Error("TutorialWindow '{}' has no page for {}; it is left out",
                               GetGameObject().Name(), Engine::EnumToString(topic));
        }
    }
    // With nothing gathered the window is not opened from here: Open would take the empty list as
    // a request for the _tutorials pages.
    if (!_shown.empty()) {
        Open();
    }
}

void TutorialWindow::Close() {
    if (IsClosed()) {
        return;  // swipes stay as they are: a result window may be up
    }
    // Once the level has ended its result window is up, or on its way: swipes stay off under it.
    const auto game = Korvel::Model::Models::Get<Model::GameModel>();
    const auto input = Korvel::Model::Models::Get<Model::InputModel>();
    // With no game model the level counts as not ended, so swipes come back.
    if (input != nullptr && (game == nullptr || !game->LevelEnded())) {
        input->SetGameState(Model::GameState::Play);
    }
    // Closed on any page (its close button, its back area), the page it showed goes too, so that the
    // next opening shows its first page alone.
    SetPageActive(_tutorialIndex, false);
    _tutorialIndex = 0;
    _shown.clear();
    BaseWindow::Close();
}

const Engine::Transform* TutorialWindow::ShownPage() const {
    // The count check covers a window opened blank, whose list is empty.
    if (IsClosed() || _tutorialIndex >= PageCount()) {
        return nullptr;
    }
    return _shown[static_cast<std::size_t>(_tutorialIndex)].Get();
}

void TutorialWindow::OnTutorialButton() {
    // With three pages, a press at index 1 moves on to 2, and a press at 2 closes, as 2 + 1
    // reaches the count.
    if (_tutorialIndex + 1 >= PageCount()) {
        SetPageActive(_tutorialIndex, false);
        Close();
        return;
    }
    // Hiding comes before showing: a topic given twice in a row puts one page in both places, and
    // the other order would leave it hidden.
    SetPageActive(_tutorialIndex, false);
    SetPageActive(_tutorialIndex + 1, true);
    ++_tutorialIndex;
}

void TutorialWindow::SetPageActive(int index, bool active) {
    // With an empty list even index 0 is out of range, so callers need no check of their own.
    if (index < 0 || index >= PageCount()) {
        return;
    }
    SetActive(_shown[static_cast<std::size_t>(index)], active);
}

}  // namespace Game::UI::Windows
