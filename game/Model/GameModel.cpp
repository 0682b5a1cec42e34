#include "game/Model/GameModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Core/NumberCast.h"
#include "engine/Store/KeyValueStore.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tweens.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/Enums/GameEvents.h"
#include "game/GameSettings.h"
#include "game/GameSounds.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/InputModel.h"
#include "game/Model/LevelScreens.h"
#include "game/Model/LevelTopics.h"
#include "game/Model/MapModel.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/Model/VibratorModel.h"
#include "game/Saves/GameSave.h"
#include "game/View/HouseView.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "game/View/UnitView.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Tools/AppEventsProvider.h"

namespace Game::Model {

using Enums::GameParamType;
using House::HouseContainer;
using House::HouseModel;
using Korvel::Model::Models;
using Korvel::Tools::AppEventsProvider;
using Numbers::BigNumber;
using Numbers::GameProgress;
using Saves::SnapshotTime;

namespace {

// Play time is reported minute by minute through the first hour; from the first hour on, once a
// day at the start of a session.
constexpr std::int64_t kMinuteReportsUntil = 3660;  // seconds
constexpr std::int64_t kDailyReportsFrom = 3600;    // seconds

// Drops the fraction, so 59.9 gives 59. The cap lies just below the largest 64-bit integer,
// because casting a double beyond that range is undefined; fmin also turns a NaN into the cap.
std::int64_t WholeSeconds(double seconds) {
    return static_cast<std::int64_t>(std::trunc(std::fmin(seconds, 9.0e18)));
}

}  // namespace

GameModel::GameModel() {
    // The first session's start is written into this text at each save; its room is made now, not
    // at the first win.
    _firstSessionStartStr.reserve(SnapshotTime::kTextLength);
}
GameModel::~GameModel() {
    _completeWindowDelay.Kill();
}

Korvel::Model::BaseModel& GameModel::Init() {
    GameModelBase::Init();
    CreateParam(GameParamType::SessionN, 0, true);
    InitGameData();
    _totalPlayTime = CreateParam(GameParamType::TotalPlayTime, 0, false);
    // The target of 1 is a placeholder until RegisterHouses sets the number of goal houses. The
    // progress object itself lives as long as the model and is reset between levels, so this one
    // subscription serves them all.
    _levelProgress =
        std::make_shared<GameProgress>(GameParamType::LevelProgress, std::make_shared<BigNumber>(1.0), false);
    _levelProgress->CompletedEvent.Subscribe([this] { EndLevel(true); });
    return *this;
}

Korvel::Model::BaseModel& GameModel::Start() {
    GameModelBase::Start();
    // The partner models are looked up once and held weakly, so they must be registered before
    // this model starts. Code that uses one locks it first and skips its step when the model is
    // gone.
    _map = Models::Get<MapModel>();
    _unitContainer = Models::Get<Unit::UnitContainer>();
    _houseContainer = Models::Get<HouseContainer>();
    _inputModel = Models::Get<InputModel>();
    if (LevelScreens* screens = LevelScreens::Current()) {
        screens->ShowHud(_levelProgress);
    }
    _houseModels.clear();
    CheckStartedSession();
    return *this;
}

void GameModel::Update(float deltaTime) {
    IncPlayTime(deltaTime);
    // By index: a house may end the level, which never changes this list in the same frame.
    for (std::size_t i = 0; i < _houseModels.size(); ++i) {
        _houseModels[i]->Update(deltaTime);
    }
    GameModelBase::Update(deltaTime);
}

void GameModel::OnLoaded() {
    StartLevel();
}

void GameModel::RestartLevel() {
    ClearScene();
    StartLevel();
}

void GameModel::NextLevel() {
    CurrentData()->IncRegion();
    ClearScene();
    StartLevel();
}

void GameModel::StartLevel() {
    _levelEnded = false;
    _lossCause = {};
    _fastForward.Stop();
    LoadMapViews();
    if (auto map = _map.lock(); map != nullptr && map->View() != nullptr && map->View()->Path() != nullptr) {
        _fastForward.Watch(*map->View()->Path());
    }
    if (LevelScreens* screens = LevelScreens::Current()) {
        screens->SetRestartActive(true);
        screens->SetLevelId(LevelNumber());
    }
    RegisterHouses();
    PlayLevelMusic();
    if (auto input = _inputModel.lock()) {
        input->SetGameState(GameState::Play);
    }
    OpenTutorial();
    AppEventsProvider::TriggerEvent(GameEvents::LevelStart, {LevelNumber()});
}

// A new player's very first level opens with the tutorial window over it, and so does every level
// that brings in something this player has not met (the lake, the mill that fills itself, a loop),
// with a page for each: swipes wait until it is closed, while the first units walk up to the
// junction behind it. Its pages are marked as seen as it opens, so they never come back, even if
// the game is closed while it shows.
void GameModel::OpenTutorial() {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    const bool firstStart = LevelNumber() == 1 && !store.Has(KEY_TUTORIAL_SHOWN);
    std::vector<TutorialTopic> topics;
    const auto map = _map.lock();
    if (const View::MapView* view = map != nullptr ? map->View() : nullptr) {
        for (const TutorialTopic topic : LevelTopics::Of(_houseModels, *view)) {
            if (!store.Has(LevelTopics::SeenKey(topic))) {
                topics.push_back(topic);
            }
        }
    }
    if (!firstStart && topics.empty()) {
        return;
    }
    LevelScreens* screens = LevelScreens::Current();
    if (screens == nullptr || !screens->OpenTutorial(firstStart, topics)) {
        return;
    }
    if (auto input = _inputModel.lock()) {
        input->SetGameState(GameState::WindowOpened);
    }
    if (firstStart) {
        store.SetString(KEY_TUTORIAL_SHOWN, "1");
    }
    for (const TutorialTopic topic : topics) {
        store.SetString(LevelTopics::SeenKey(topic), "1");
    }
    store.Save();
}

void GameModel::MarkEveryTutorialSeen(Engine::KeyValueStore& store) {
    store.SetString(KEY_TUTORIAL_SHOWN, "1");
    for (const auto& topic : Engine::EnumInfo<TutorialTopic>::Entries) {
        store.SetString(LevelTopics::SeenKey(topic.Value), "1");
    }
}

void GameModel::LoadMapViews() {
    auto map = _map.lock();
    if (map == nullptr) {
        return;
    }
    // With MaxLevels at 10, level 12 loads map min(12, 10) = 10. Without a balance the limit is 1,
    // and a limit of 0 or less is raised to 1.
    const std::int32_t maxLevels = Balance() != nullptr ? Balance()->MaxLevels : 1;
    // Every level past the last authored map plays that map again.
    map->InitView(std::min(LevelNumber(), std::max(maxLevels, 1)));
}

void GameModel::RegisterHouses() {
    auto map = _map.lock();
    auto container = _houseContainer.lock();
    const View::MapView* view = map != nullptr ? map->View() : nullptr;
    if (view == nullptr || container == nullptr) {
        Engine::Log::Error("Level {} has no map to play on; see the error above", LevelNumber());
        return;
    }
    const Balance::GameHouses* houses = Balance::GameHouses::Instance();
    const Balance::LevelParam* level = houses != nullptr ? houses->GetLevel(view->Id()) : nullptr;
    if (level == nullptr) {
        Engine::Log::Error("Level {} cannot start: GameHouses has no houses for map id {}", LevelNumber(),
                           view->Id());
        return;
    }
    int goals = 0;
    std::int64_t unitsToSend = 0;  // wide: rows given straight to a level are not held to the limits
    for (View::HouseView* houseView : view->FindHouses()) {
        const Balance::HouseParam* row = nullptr;
        for (const Balance::HouseParam& candidate : level->houses) {
            if (candidate.Id == houseView->Id()) {
                row = &candidate;
                break;
            }
        }
        if (row == nullptr) {
            Engine::Log::Error(
                "There is no such ID: searching for \"{}\" (level {}, map id {}, house view '{}'); the "
                "houses "
                "after it are not registered",
                houseView->Id(), LevelNumber(), view->Id(), houseView->GetGameObject().Name());
            return;
        }
        std::shared_ptr<HouseModel> house = container->CreateHouse(*row);
        if (!row->ActiveOnStart) {
            ++goals;
            house->Complete.Subscribe(this, &GameModel::OnHouseComplete);
        }
        house->Init();
        house->SetView(houseView);
        house->Start();
        if (row->ActiveOnStart) {
            unitsToSend += house->Health();
        }
        _houseModels.push_back(std::move(house));
    }
    _levelProgress->SetTargetValue(goals);
    // Every unit the sources will send gets its view now, at the level's start: a unit leaving its
    // house then takes a parked view instead of building one in the middle of play.
    const std::int64_t wanted = std::min(unitsToSend, Balance::GameHouses::MaxLevelUnits);
    const int parked = Korvel::Pooling::Pool::GetPoolCount<View::UnitView>();
    if (wanted > parked) {
        Korvel::Pooling::Pool::Spawn<View::UnitView>(static_cast<int>(wanted - parked));
    }
    if (auto units = _unitContainer.lock()) {
        units->Prepare(static_cast<std::size_t>(std::max<std::int64_t>(wanted, 0)), view->Path());
    }
}

void GameModel::OnHouseComplete(HouseModel& house) {
    house.Complete.Unsubscribe(this, &GameModel::OnHouseComplete);
    PlaySound(Enums::GameSoundType::GoalCompleted);
    if (GameSettings::Instance().Vibration()) {
        VibratorModel::Vibrate(kGoalCompletedBuzz);
    }
    if (LevelScreens* screens = LevelScreens::Current(); screens != nullptr && house.View() != nullptr) {
        screens->ShowGoalReward(house.View()->GetTransform().Position(), house.HouseParam().MaxCount);
    }
    _levelProgress->Change(1, true);
}

bool GameModel::IsLevelProgressCompleted() const {
    return _levelProgress->IsCompleted();
}

void GameModel::EndLevel(bool complete) {
    // A level ends once: a collision after the last goal, or a lake filling after a collision, does
    // not end it again.
    if (_levelEnded) {
        return;
    }
    _levelEnded = true;
    _fastForward.Stop();
    if (!complete && _lossCause.BrokenRule == LossCause::Rule::None) {
        Engine::Log::Error("Level {} was lost without a cause; the failed window cannot say why",
                           LevelNumber());
    }
    AppEventsProvider::TriggerEvent(complete ? GameEvents::LevelComplete : GameEvents::LevelFail,
                                    {LevelNumber()});
    PlaySound(complete ? Enums::GameSoundType::LevelWon : Enums::GameSoundType::LevelLost);
    if (_levelProgress->GetState() == Numbers::Progress::State::Active) {
        _levelProgress->Pause();
    }
    LevelScreens* screens = LevelScreens::Current();
    if (screens != nullptr) {
        screens->SetRestartActive(false);
    }
    if (auto input = _inputModel.lock()) {
        input->SetGameState(GameState::WindowOpened);
    }
    if (!complete) {
        if (screens != nullptr) {
            screens->OpenLevelFailed();
        }
        PlayResultMusic();
        MarkLossCause();
        return;
    }
    SaveWonLevel();
    const float delay = Balance() != nullptr ? Balance()->CompleteLevelDelay : 0.0f;
    _completeWindowDelay = Engine::Tweens::CreateSequence()
                               .AppendInterval(delay)
                               .AppendCallback([this] { OpenLevelComplete(); })
                               .SetUpdate(Engine::UpdateType::Manual);
}

void GameModel::LoseLevel(const LossCause& cause) {
    if (_levelEnded) {
        return;
    }
    _lossCause = cause;
    if (cause.BrokenRule == LossCause::Rule::LakeFilledEarly) {
        _lossCause.OpenGoals =
            static_cast<int>(std::lround(_levelProgress->TargetValue() - _levelProgress->CurrentValue()));
    }
    EndLevel(false);
}

void GameModel::MarkLossCause() {
    switch (_lossCause.BrokenRule) {
        case LossCause::Rule::LakeFilledEarly:
            if (View::HouseView* house = _lossCause.House.Get()) {
                house->Flash();
            }
            break;
        case LossCause::Rule::UnitsCollided:
            if (auto effects = Models::Get<GameEffectModel>()) {
                effects->Play(Enums::GameEffectType::LampEffect, _lossCause.Where);
            }
            break;
        case LossCause::Rule::None:
            break;
    }
}

// A won level is kept the moment it is won: the save holds the next level, so a game closed on the
// level-complete window starts there. The won level stays the one being played (the HUD, the
// events, the window) until the player moves on.
void GameModel::SaveWonLevel() {
    GameData& data = *CurrentData();
    const std::int32_t wonLevel = data.Region();
    data.IncRegion();
    Saves::GameSave::Save();
    data.SetRegion(wonLevel);
}

void GameModel::OpenLevelComplete() {
    if (LevelScreens* screens = LevelScreens::Current()) {
        screens->OpenLevelComplete();
    }
    PlayResultMusic();
}

void GameModel::ClearScene() {
    // Killed first, so that the old level's complete window cannot open over the next level.
    _completeWindowDelay.Kill();
    if (auto container = _houseContainer.lock()) {
        container->CleatAll();
    }
    // The level's houses go with it; left in the list they would be advanced for the rest of the run.
    _houseModels.clear();
    if (auto units = _unitContainer.lock()) {
        units->ClearAll();
    }
    if (auto map = _map.lock()) {
        map->Destroy();
    }
    // The value goes back to 0 before Play, so the progress does not resume with the old level's
    // goals counted. Play is needed only after a completed or paused level; a restart in the
    // middle of one finds it still running.
    _levelProgress->SetValue(0, true);
    if (_levelProgress->IsCompleted() || _levelProgress->IsPaused()) {
        _levelProgress->Play();
    }
}

void GameModel::Swipe(SwipeType swipeType) {
    auto map = _map.lock();
    View::MapView* view = map != nullptr ? map->View() : nullptr;
    if (view == nullptr || view->Path() == nullptr) {
        return;
    }
    View::Path::PathView& path = *view->Path();
    const bool waited =
        path.PathState() == View::Path::PathState::Stopped && path.CurrentPathPoint() != nullptr;
    path.TakeSwipe(swipeType);
    // Only a swipe that chose a branch answers: one with no arrow that way leaves the path waiting.
    if (waited && path.PathState() == View::Path::PathState::Move) {
        PlaySound(Enums::GameSoundType::SwipeConfirmed);
    }
}

void GameModel::PlaySound(Enums::GameSoundType type) {
    if (GameSounds* sounds = GameSounds::Instance()) {
        sounds->PlaySound(type);
    }
}

void GameModel::PlayResultMusic() {
    if (GameSounds* sounds = GameSounds::Instance()) {
        sounds->PlayMusic(Enums::GameSoundType::BackgroundQuiet);
    }
}

void GameModel::PlayLevelMusic() {
    GameSounds* sounds = GameSounds::Instance();
    if (sounds != nullptr && sounds->Music() == Enums::GameSoundType::BackgroundQuiet) {
        sounds->PlayMusic(Enums::GameSoundType::Background);
    }
}

bool GameModel::CanFastForward() const {
    const auto input = _inputModel.lock();
    const auto map = _map.lock();
    const View::MapView* view = map != nullptr ? map->View() : nullptr;
    return !_levelEnded && input != nullptr && input->GameState() == GameState::Play && view != nullptr &&
           view->Path() != nullptr && view->Path()->PathState() == View::Path::PathState::Move;
}

void GameModel::StartFastForward() {
    if (CanFastForward()) {
        _fastForward.Start();
    }
}

void GameModel::StopFastForward() {
    _fastForward.Stop();
}

// The region doubles as the level number, so IncRegion in NextLevel is what moves the player on.
std::int32_t GameModel::LevelNumber() const {
    return GetCurrentRegion();
}

std::int32_t GameModel::SessionCount() {
    return Engine::SaturatingToInt32(std::trunc(GetParam(GameParamType::SessionN, true)->Value()));
}

void GameModel::CheckStartedSession() {
    auto session = GetParam(GameParamType::SessionN, true);
    const auto now = std::chrono::system_clock::now();
    // A first-session time the snapshot could not give back counts as a first session too.
    if (std::trunc(session->Value()) == 0 || !_firstSessionStart) {
        _firstSessionStart = now;
    }
    session->Change(1);
    const std::int64_t played = WholeSeconds(_totalPlayTime->Value());
    // Below an hour of play the minute reports of IncPlayTime are in use instead.
    if (played < kDailyReportsFrom) {
        return;
    }
    const int days = SnapshotTime::WholeDaysBetween(*_firstSessionStart, now);
    if (_last24SessionDay > days) {
        return;
    }
    _last24SessionDay = days;
    const std::int64_t minutesPlayed = played / 60;  // whole minutes
    AppEventsProvider::TriggerEvent(
        GameEvents::Timer24,
        {days, Engine::SaturatingToInt32(static_cast<double>(minutesPlayed)), SessionCount()});
}

// Reports when the whole minute changes: going from 119 to 120 seconds compares 1 with 2 and sends
// minute 2. A frame that jumps several minutes sends one report, with the latest. The limit of
// 3660 rather than 3600 seconds lets the step from 3599 to 3600 still report minute 60, the last
// one.
void GameModel::IncPlayTime(float deltaTime) {
    const std::int64_t before = WholeSeconds(_totalPlayTime->Value());
    _totalPlayTime->Change(deltaTime);
    const std::int64_t after = WholeSeconds(_totalPlayTime->Value());
    if (after >= kMinuteReportsUntil || before / 60 == after / 60) {
        return;
    }
    AppEventsProvider::TriggerEvent(GameEvents::Timer,
                                    {static_cast<std::int32_t>(after / 60), SessionCount()});
}

void GameModel::CopyFrom(const GameModel& source) {
    GameModelBase::CopyFrom(source);
    // Checked after the base class has copied its part, since that copy can leave the model
    // without a current record, which LevelNumber and NextLevel rely on.
    if (CurrentData() == nullptr) {
        // A snapshot without a readable level record: the player goes on from level 1.
        InitGameData();
    }
    // A source without a time leaves this model's own untouched; if neither has one,
    // CheckStartedSession sets it to the current time.
    if (source._firstSessionStart) {
        _firstSessionStart = source._firstSessionStart;
    }
    _tutorialId = source._tutorialId;
    _tutorialStep = source._tutorialStep;
}

void GameModel::OnBeforeSerialize() {
    if (_firstSessionStart) {
        SnapshotTime::FormatInto(*_firstSessionStart, _firstSessionStartStr);
    } else {
        _firstSessionStartStr.clear();
    }
    GameModelBase::OnBeforeSerialize();
}

void GameModel::OnAfterDeserialize() {
    // Text that cannot be parsed leaves the time unset instead of failing the load.
    _firstSessionStart = SnapshotTime::Parse(_firstSessionStartStr);
    if (!_firstSessionStart && !_firstSessionStartStr.empty()) {
        Engine::Log::Warning(
            "The snapshot's first-session time \"{}\" is not a date; this session counts as the first",
            _firstSessionStartStr);
    }
    GameModelBase::OnAfterDeserialize();
}

}  // namespace Game::Model
