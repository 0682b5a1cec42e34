#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Tween/Tween.h"
#include "game/Model/SwipeType.h"
#include "korvel/UI/BaseWindow.h"

namespace Engine {
class RectTransform;
class TextLabel;
}  // namespace Engine

namespace Korvel::UI {
class BaseButton;
}

namespace Game::Model {
class GameModel;
namespace Numbers {
class GameProgress;
}
}  // namespace Game::Model

namespace Game::UI::Progress {
class ProgressItemUI;
}

namespace Game::UI::HUD {

// The overlay over the level being played: the level number, the level's progress bar (completed
// houses out of all), the restart button and the tutorial hand that points at a level's first
// junction. The level flow opens it once when the game starts and keeps it open; the junctions show
// and hide the hand (through View::Path::TutorialHand, which the HUD connects when it is set up).
//
// Layout: the hand's rectangle is anchored at the centre of the HUD's canvas rectangle, whose size
// gives the coordinates the viewport positions are turned into.
class HUD final : public Korvel::UI::BaseWindow {
  public:
    // Below the point the hand shows, in canvas units: the fingertip, not the palm, is on the point.
    static constexpr float kHandOffset = 75.0f;
    // The drag the hand shows for a level's hint: its length in canvas units (past the 80 pixels
    // a swipe needs on any phone), the drag's time and the rest after it and before the next, in
    // seconds.
    static constexpr float kHandDragLength = 260.0f;
    static constexpr float kHandDragDuration = 0.7f;
    static constexpr float kHandDragRest = 0.3f;

    std::string_view TypeName() const override { return "HUD"; }
    // BaseWindow's fields, then "_levelProgression", "_currentLevel", "_restartButton",
    // "_canvasRect", "_hand", "_settingsButton".
    void Fields(Engine::FieldVisitor& visitor) override;

    // The restart button rebuilds the level, the settings button opens the settings window; the
    // tutorial hand follows the junctions from now on.
    void Init() override;

    // "LEVEL 7" in the player's language, written again when the language changes. A new level also
    // takes down a hand the previous level left up.
    void SetLevelID(std::int32_t levelID);
    // Binds the level progress to the progress bar.
    void SetLevelProgress(std::shared_ptr<Model::Numbers::GameProgress> levelProgress);
    // Shows the hand just below a viewport position (0 to 1 across the screen on each axis, from the
    // bottom-left corner).
    void ShowHandTutorial(glm::vec2 pos);
    void HideHandTurorial();
    // Drags the shown hand out the way of the swipe, over and over, until it is hidden.
    void PlayHandDrag(Model::SwipeType swipe);

    Korvel::UI::BaseButton* RestartButton() const { return _restartButton.Get(); }
    Korvel::UI::BaseButton* SettingsButton() const { return _settingsButton.Get(); }
    // What the HUD draws, for the game's checks and tests.
    Engine::TextLabel* CurrentLevelLabel() const { return _currentLevel.Get(); }
    Progress::ProgressItemUI* LevelProgression() const { return _levelProgression.Get(); }
    Engine::RectTransform* Hand() const { return _hand.Get(); }

  protected:
    void OnDestroy() override;

  private:
    // The size of the canvas rectangle in canvas units.
    glm::vec2 CanvasSize() const;
    void ShowLevel();
    // Puts the hand where its drag is at `phase` (0 to 1) of the beat.
    void MoveHand(float phase);

    Engine::Ref<Progress::ProgressItemUI> _levelProgression;
    Engine::Ref<Engine::TextLabel> _currentLevel;
    Engine::Ref<Korvel::UI::BaseButton> _restartButton;
    Engine::Ref<Engine::RectTransform> _canvasRect;
    Engine::Ref<Engine::RectTransform> _hand;
    Engine::Ref<Korvel::UI::BaseButton> _settingsButton;
    std::weak_ptr<Model::GameModel> _gameModel;
    Engine::Tween _handDrag;
    // The hand's looped drag, kept here so that its tween captures only the HUD and shows the hint
    // at every stop without allocating.
    struct HandBeat {
        glm::vec2 From{0.0f};
        glm::vec2 To{0.0f};
        float DragEnds = 0.0f;  // parts of the beat
        float HoldEnds = 0.0f;
        float Phase = 0.0f;
    };
    HandBeat _handBeat;
    std::int32_t _levelId = 0;  // 0: no level shown yet
    Engine::EventToken _languageToken;
};

}  // namespace Game::UI::HUD
