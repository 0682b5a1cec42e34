#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/Model/LoaderState.h"
#include "korvel/Model/BaseModel.h"

namespace Game::UI::Windows {
class LoadingWindow;
}

namespace Game::Model {

// Spreads the start-up work over frames, one queued action per frame, in four stages whose shares
// of the loading bar are 0.05, 0.15, 0.3 and 0.5. The stages and their actions are all listed in
// OnLoadingStateCompleted.
class LoaderModel : public Korvel::Model::BaseModel {
  public:
    LoaderModel();

    // Starts loading the first time; later calls (the registry's start sweep reaches the loader too)
    // change nothing.
    Korvel::Model::BaseModel& Start() override;
    // One step: runs the next queued action, or moves to the next stage when none is left.
    void Update(float deltaTime) override;

    LoaderState State() const { return _state; }
    // The value the loading bar shows, 0 to 1.
    float Progress() const { return _progress; }

    // Raised once, when loading has finished.
    Engine::Event<> LoadedEvent;

  private:
    struct LoadingAction {
        std::string_view Name;
        std::function<void()> Run;
    };

    void StartLoading();
    void OnLoadingStateCompleted();
    void OnLoaded();
    void Queue(std::vector<LoadingAction> actions);
    float WeightOf(LoaderState state) const;

    // The queued actions of the stages.
    static void LoadBalance();
    static void CreateModels();
    static void InitPool();
    static void InitLocalization();
    static void LoadSave();
    static void InitUI();
    static void WriteSave();
    static void StartModels();

    std::array<float, 6> _stateWeights{};  // by LoaderState; None and Finished weigh nothing
    std::vector<LoadingAction> _loadingActions;
    float _loadingActionWeight = 0.0f;
    float _progress = 0.0f;
    LoaderState _state = LoaderState::None;
    // Opened as loading begins, its bar set after every step, closed when loading has finished.
    Engine::Ref<UI::Windows::LoadingWindow> _loadingWindow;
    int _frames = 0;
};

}  // namespace Game::Model
