#include "game/Model/LoaderModel.h"

#include <exception>

#include "engine/Core/Log.h"
#include "engine/Tween/Tweens.h"
#include "game/Ad/AdMessages.h"
#include "game/Ad/AdModel.h"
#include "game/Analytics/AnalyticsModel.h"
#include "game/Balance/GameBalance.h"
#include "game/GameSettings.h"
#include "game/GameSounds.h"
#include "game/LanguageChoice.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/GameModel.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/InputModel.h"
#include "game/Model/Line/LineContainer.h"
#include "game/Model/MapModel.h"
#include "game/Model/MathModel.h"
#include "game/Model/Road/RoadContainer.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Saves/CitySnapshot.h"
#include "game/Saves/GameSave.h"
#include "game/UI/GameScreens.h"
#include "game/UI/Messages/MessageToasts.h"
#include "game/UI/Windows/LoadingWindow.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Prefabs.h"
#include "korvel/UI/GameUI.h"

namespace Game::Model {

using Korvel::Model::Models;

LoaderModel::LoaderModel() {
    // The weights add up to 1, a full progress bar. Changing one means adjusting the others.
    _stateWeights[static_cast<size_t>(LoaderState::Started)] = 0.05f;
    _stateWeights[static_cast<size_t>(LoaderState::InitializingComponents)] = 0.15f;
    _stateWeights[static_cast<size_t>(LoaderState::LoadingSave)] = 0.3f;
    _stateWeights[static_cast<size_t>(LoaderState::Finishing)] = 0.5f;
}

float LoaderModel::WeightOf(LoaderState state) const {
    return _stateWeights[static_cast<size_t>(state)];
}

Korvel::Model::BaseModel& LoaderModel::Start() {
    // Loading runs once: a later call finds the state already moved on and changes nothing.
    if (_state != LoaderState::None) {
        return *this;
    }
    StartLoading();
    return BaseModel::Start();
}

void LoaderModel::StartLoading() {
    _progress = WeightOf(LoaderState::Started);
    Korvel::Prefabs::Init();
    GameSettings::Load();
    // The sound player follows the switches just loaded, and the music starts with the loading.
    if (GameSounds* sounds = GameSounds::Instance()) {
        sounds->Init();
        sounds->PlayMusic(Enums::GameSoundType::Background);
    }
    // Before any window opens, so that the loading window speaks the player's language too.
    LanguageChoice::ApplyAtStart();
    _loadingWindow = Korvel::UI::GameUI::GetBeforeInit<UI::Windows::LoadingWindow>();
    if (UI::Windows::LoadingWindow* window = _loadingWindow.Get()) {
        window->Open(_progress);
    } else {
        Engine::Log::Error(
            "The UI has no LoadingWindow below its root or as a template; loading goes on unseen");
    }
    _state = LoaderState::Started;
}

void LoaderModel::Update(float /*deltaTime*/) {
    if (_state == LoaderState::None || _state == LoaderState::Finished) {
        return;
    }
    ++_frames;
    // Entering a state takes an update of its own, in which no step runs.
    if (_loadingActions.empty()) {
        OnLoadingStateCompleted();
        return;
    }
    LoadingAction action = std::move(_loadingActions.front());
    // Taken off the queue before it runs, so an exception cannot leave it there.
    _loadingActions.erase(_loadingActions.begin());
    if (action.Run) {
        // A step that fails must not stop loading, nor run again every frame: report it and go on.
        try {
            action.Run();
        } catch (const std::exception& error) {
            Engine::Log::Error("Loading step '{}' failed: {}; loading goes on", action.Name, error.what());
        }
    }
    // A failed step counts too, so the bar still reaches its end.
    _progress += _loadingActionWeight;
    if (UI::Windows::LoadingWindow* window = _loadingWindow.Get()) {
        window->UpdateProgress(_progress);
    }
}

void LoaderModel::Queue(std::vector<LoadingAction> actions) {
    _loadingActions = std::move(actions);
}

void LoaderModel::OnLoadingStateCompleted() {
    const LoaderState old = _state;
    // LoaderState has to list its states in loading order, because the next one is found by adding
    // one.
    _state = static_cast<LoaderState>(static_cast<int32_t>(old) + 1);
    // The switch looks at the state just left, so each case queues the work of the state that
    // follows: the Started case fills InitializingComponents.
    switch (old) {
        case LoaderState::Started:
            Queue({{"load the balance", &LoadBalance},
                   {"create the models", &CreateModels},
                   {"create the pool", &InitPool},
                   {"hook up localisation", &InitLocalization}});
            break;
        case LoaderState::InitializingComponents:
            Queue({{"load the save", &LoadSave}});
            break;
        case LoaderState::LoadingSave:
            Queue({{"initialise the UI", &InitUI},
                   {"write the save", &WriteSave},
                   {"start the models", &StartModels}});
            break;
        case LoaderState::Finishing:
            OnLoaded();
            break;
        default:
            break;
    }
    const float weight = WeightOf(_state);
    // A state's weight is shared equally among its steps: four steps of InitializingComponents add
    // 0.15 / 4 = 0.0375 each, and three of Finishing about 0.167 each. The empty check avoids
    // dividing by zero after the last state.
    _loadingActionWeight =
        _loadingActions.empty() ? weight : weight / static_cast<float>(_loadingActions.size());
}

void LoaderModel::OnLoaded() {
    Engine::Log::Info("Loading finished in {} frames", _frames);
    if (UI::Windows::LoadingWindow* window = _loadingWindow.Get()) {
        window->Close();
    }
    // _state has already moved past Finishing and the window has been told to close when the
    // handlers run.
    if (LoadedEvent.HasSubscribers()) {
        LoadedEvent.Raise();
    }
}

void LoaderModel::LoadBalance() {
    Balance::GameBalance::Init();
}

void LoaderModel::CreateModels() {
    // The order of registration is the order of every later start and update.
    Models::Add<MathModel>(false, true);
    // GameModel goes ahead of InputModel, whose Init looks up the level flow.
    Models::Add<GameModel>(false, true);
    Models::Add<MapModel>(false, true);
    Models::Add<InputModel>(false, true);
    Models::Add<Ad::AdModel>(false, true);
    Models::Add<Analytics::AnalyticsModel>(false, true);
    Models::Add<GameEffectModel>(false, true);
    Models::Add<Line::LineContainer>(false, true);
    Models::Add<Unit::UnitContainer>(false, true);
    Models::Add<House::HouseContainer>(false, true);
    Models::Add<Road::RoadContainer>(false, true);
}

namespace {

// The most tweens, sequences and steps of one sequence alive at once in the shipped levels' play,
// with room to spare.
constexpr std::size_t kTweensInPlay = 256;
constexpr std::size_t kSequencesInPlay = 64;
constexpr std::size_t kStepsOfASequence = 8;

}  // namespace

void LoaderModel::InitPool() {
    Korvel::Pooling::Pool::Init(nullptr);
    // Room for the tweens of the busiest level, its result window opening included, so that play
    // starts and ends them without allocating.
    Engine::Tweens::Reserve(kTweensInPlay, kSequencesInPlay, kStepsOfASequence);
}

void LoaderModel::InitLocalization() {
    // The start language was applied before this subscription, so only later changes reach the UI
    // through it.
    Korvel::Localization::Localization::LanguageChangedEvent.Subscribe(
        &Korvel::UI::GameUI::UpdateLocalization);
}

void LoaderModel::LoadSave() {
    // Without a readable snapshot or backup the models keep the defaults they set up in Init.
    auto snapshot = Saves::GameSave::LoadAtStartUp();
    auto game = Models::Get<GameModel>();
    if (snapshot != nullptr && snapshot->Game != nullptr && game != nullptr) {
        // The saved values are copied into the registered model, so pointers to it stay valid.
        // This has to happen after CreateModels and before StartModels, so that the game starts
        // from the saved state.
        game->CopyFrom(*snapshot->Game);
    }
}

void LoaderModel::InitUI() {
    Korvel::UI::GameUI::Init();
    // From here on the level flow reaches the HUD and the result windows through the registry.
    if (LevelScreens::Current() == nullptr) {
        LevelScreens::SetCurrent(std::make_shared<UI::GameScreens>());
    }
    // The advert model's messages come up as toasts from here on too.
    if (Ad::AdMessages::Current() == nullptr) {
        Ad::AdMessages::SetCurrent(std::make_shared<UI::Messages::MessageToasts>());
    }
}

void LoaderModel::WriteSave() {
    // Runs between loading and starting, so the save is written before Models::Start can change
    // the loaded or default state.
    Saves::GameSave::Save();
}

void LoaderModel::StartModels() {
    // Last in the queue, so the balance, pool, save and UI steps have all had their turn.
    Models::Start();
}

}  // namespace Game::Model
