/*
 * Connects the level flow's data and the tutorial's callbacks to the widgets of the HUD. Init
 * wires the buttons, the language event and the hand; OnDestroy takes down the language
 * subscription and the hand's connection. The level number is kept in _levelId so that it can be
 * written again in another language. The hand is first placed from a viewport position, then may
 * be driven by a looped tween that works on _handBeat, and hiding the hand kills that tween.
 */
#include "game/UI/HUD/HUD.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "game/Model/GameModel.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/UI/Progress/ProgressItemUI.h"
#include "game/UI/Windows/SettingsWindow.h"
#include "game/View/Path/TutorialHand.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/GameUI.h"

namespace Game::UI::HUD {

using View::Path::TutorialHand;

void HUD::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_levelProgression", _levelProgression);
    visitor("_currentLevel", _currentLevel);
    visitor("_restartButton", _restartButton);
    visitor("_canvasRect", _canvasRect);
    visitor("_hand", _hand);
    visitor("_settingsButton", _settingsButton);
}

void HUD::Init() {
    if (!IsNotInitialized()) {
        BaseWindow::Init();  // says it is initialised already
        return;
    }
    // Missing references are gathered into one message: without _canvasRect and _hand the error
    // lists "_canvasRect, _hand". Init goes on afterwards, so the code below tests each reference
    // again before using it.
    std::string missing;
    const auto require = [&missing](bool present, std::string_view field) {
        if (!present) {
            missing += fmt::format("{}{}", missing.empty() ? "" : ", ", field);
        }
    };
    require(bool(_levelProgression), "_levelProgression");
    require(bool(_currentLevel), "_currentLevel");
    require(bool(_restartButton), "_restartButton");
    require(bool(_canvasRect), "_canvasRect");
    require(bool(_hand), "_hand");
    require(bool(_settingsButton), "_settingsButton");
    if (!missing.empty()) {
        Engine::Log::Error("HUD '{}' has no {}; those parts of the HUD stay blank", GetGameObject().Name(),
                           missing);
    }
    _gameModel = Korvel::Model::Models::Get<Model::GameModel>();
    if (Korvel::UI::BaseButton* restart = _restartButton.Get()) {
        restart->SetCallback([this] {
            if (auto game = _gameModel.lock()) {
                game->RestartLevel();
            }
        });
    }
    if (Korvel::UI::BaseButton* settings = _settingsButton.Get()) {
        settings->SetCallback([] {
            auto* window = Korvel::UI::GameUI::Get<Windows::SettingsWindow>();
            if (window != nullptr && !window->IsOpened()) {
                window->Open();
            }
        });
    }
    _languageToken =
        Korvel::Localization::Localization::LanguageChangedEvent.Subscribe([this] { ShowLevel(); });
    // The hand's callbacks are handed to TutorialHand, outside the HUD, so they capture a Ref and
    // test it at each call instead of relying on a bare `this`.
    Engine::Ref<HUD> self(this);
    TutorialHand::Connect(
        [self](glm::vec2 pos) {
            if (self) {
                self->ShowHandTutorial(pos);
            }
        },
        [self] {
            if (self) {
                self->HideHandTurorial();
            }
        },
        [self](Model::SwipeType swipe) {
            if (self) {
                self->PlayHandDrag(swipe);
            }
        });
    BaseWindow::Init();
}

void HUD::OnDestroy() {
    Korvel::Localization::Localization::LanguageChangedEvent.Unsubscribe(_languageToken);
    TutorialHand::Disconnect();
    BaseWindow::OnDestroy();
}

void HUD::SetLevelID(std::int32_t levelID) {
    _levelId = levelID;
    ShowLevel();
    // The hand belongs to a junction of the level that was taken down; the new level's first junction
    // shows it again when its arrows come up.
    HideHandTurorial();
}

// A level of 0 or less writes nothing, so a language change before the first SetLevelID leaves the
// label as it was.
void HUD::ShowLevel() {
    Engine::TextLabel* label = _currentLevel.Get();
    if (label != nullptr && _levelId > 0) {
        label->SetText(Korvel::Localization::Localization::Localized("level_number", _levelId));
    }
}

void HUD::SetLevelProgress(std::shared_ptr<Model::Numbers::GameProgress> levelProgress) {
    if (Progress::ProgressItemUI* bar = _levelProgression.Get()) {
        bar->SetProgress(std::move(levelProgress));
    }
}

// Without a canvas the size is zero, and ShowHandTutorial then puts the hand at (0, -75) for any
// viewport position.
glm::vec2 HUD::CanvasSize() const {
    const Engine::RectTransform* canvas = _canvasRect.Get();
    return canvas != nullptr ? canvas->Rect().Size() : glm::vec2(0.0f);
}

void HUD::ShowHandTutorial(glm::vec2 pos) {
    Engine::RectTransform* hand = _hand.Get();
    if (hand == nullptr) {
        return;
    }
    hand->GetGameObject().SetActive(true);
    const glm::vec2 size = CanvasSize();
    // Viewport positions count from the corner and anchored ones from the centre, hence the half
    // size taken off: on a canvas 1000 wide, 0.75 gives 750 - 500 = 250, and 0.5 gives 0.
    const float x = size.x * pos.x - size.x * 0.5f;
    const float y = size.y * pos.y - size.y * 0.5f;
    hand->SetAnchoredPosition({x, y - kHandOffset});
}

void HUD::HideHandTurorial() {
    if (Engine::RectTransform* hand = _hand.Get()) {
        _handDrag.Kill();
        hand->GetGameObject().SetActive(false);
    }
}

void HUD::PlayHandDrag(Model::SwipeType swipe) {
    Engine::RectTransform* hand = _hand.Get();
    if (hand == nullptr) {
        return;
    }
    // On the screen a forward swipe goes up, back goes down.
    constexpr glm::vec2 kDirections[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    // The drag starts where the hand stands now, so ShowHandTutorial has to place it first. The
    // mask keeps the table index within 0 to 3.
    const glm::vec2 from = hand->AnchoredPosition();
    const glm::vec2 to = from + kDirections[static_cast<int>(swipe) & 3] * kHandDragLength;
    // An older drag writes its phase into the same _handBeat, so it has to stop before the new
    // beat is filled in.
    _handDrag.Kill();
    // One looped beat: the drag, a moment held at its end as the finger lifts, a moment back at the
    // junction, and again.
    const float beat = kHandDragDuration + 2.0f * kHandDragRest;
    // With 0.7 s of drag and two rests of 0.3 s the beat lasts 1.3 s, so the drag ends at phase
    // 0.54 and the hold at about 0.77.
    _handBeat = {from, to, kHandDragDuration / beat, (kHandDragDuration + kHandDragRest) / beat, 0.0f};
    _handDrag = Engine::Tweens::To([this] { return _handBeat.Phase; },
                                   [this](float phase) { MoveHand(phase); }, 1.0f, beat)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1)
                    .SetTarget(*this)
                    .SetUpdate(Engine::UpdateType::Manual);
}

void HUD::MoveHand(float phase) {
    _handBeat.Phase = phase;
    Engine::RectTransform* hand = _hand.Get();
    if (hand == nullptr) {
        return;
    }
    const HandBeat& beat = _handBeat;
    // `t` climbs from 0 to 1 during the drag, stays at 1 through the hold, then drops straight to
    // 0, which puts the hand back at From for the last rest. A quarter into the drag, t = 0.25
    // eases to 0.125, or 32.5 of the 260 units.
    const float t = phase < beat.DragEnds ? phase / beat.DragEnds : (phase < beat.HoldEnds ? 1.0f : 0.0f);
    // Eased in and out, as a finger moves.
    const float eased = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    hand->SetAnchoredPosition(beat.From + (beat.To - beat.From) * eased);
}

}  // namespace Game::UI::HUD
