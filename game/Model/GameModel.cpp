#include "game/Model/GameModel.h"

#include <chrono>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Core/NumberCast.h"
#include "game/Enums/GameEvents.h"
#include "game/Model/LevelScreens.h"
#include "korvel/Tools/AppEventsProvider.h"

namespace Game::Model {

using Enums::GameParamType;
using Korvel::Tools::AppEventsProvider;
using Numbers::BigNumber;
using Numbers::GameProgress;
using Saves::SnapshotTime;

namespace {

// Play time is reported minute by minute through the first hour; from the first hour on, once a
// day at the start of a session.
constexpr std::int64_t kMinuteReportsUntil = 3660;  // seconds
constexpr std::int64_t kDailyReportsFrom = 3600;    // seconds

std::int64_t WholeSeconds(double seconds) {
    return static_cast<std::int64_t>(std::trunc(std::fmin(seconds, 9.0e18)));
}

}  // namespace

GameModel::GameModel() = default;
GameModel::~GameModel() = default;

Korvel::Model::BaseModel& GameModel::Init() {
    GameModelBase::Init();
    CreateParam(GameParamType::SessionN, 0, true);
    InitGameData();
    _totalPlayTime = CreateParam(GameParamType::TotalPlayTime, 0, false);
    _levelProgress =
        std::make_shared<GameProgress>(GameParamType::LevelProgress, std::make_shared<BigNumber>(1.0), false);
    return *this;
}

Korvel::Model::BaseModel& GameModel::Start() {
    GameModelBase::Start();
    if (LevelScreens* screens = LevelScreens::Current()) {
        screens->ShowHud(_levelProgress);
    }
    CheckStartedSession();
    return *this;
}

void GameModel::Update(float deltaTime) {
    IncPlayTime(deltaTime);
    GameModelBase::Update(deltaTime);
}

void GameModel::OnLoaded() {}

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
    if (played < kDailyReportsFrom) {
        return;
    }
    const int days = SnapshotTime::WholeDaysBetween(*_firstSessionStart, now);
    if (_last24SessionDay > days) {
        return;
    }
    _last24SessionDay = days;
    AppEventsProvider::TriggerEvent(
        GameEvents::Timer24,
        {days, Engine::SaturatingToInt32(static_cast<double>(played / 60)), SessionCount()});
}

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
    if (CurrentData() == nullptr) {
        // A snapshot without a readable level record: the player goes on from level 1.
        InitGameData();
    }
    if (source._firstSessionStart) {
        _firstSessionStart = source._firstSessionStart;
    }
    _tutorialId = source._tutorialId;
    _tutorialStep = source._tutorialStep;
}

void GameModel::OnBeforeSerialize() {
    _firstSessionStartStr = _firstSessionStart ? SnapshotTime::Format(*_firstSessionStart) : std::string();
    GameModelBase::OnBeforeSerialize();
}

void GameModel::OnAfterDeserialize() {
    _firstSessionStart = SnapshotTime::Parse(_firstSessionStartStr);
    if (!_firstSessionStart && !_firstSessionStartStr.empty()) {
        Engine::Log::Warning(
            "The snapshot's first-session time \"{}\" is not a date; this session counts as the first",
            _firstSessionStartStr);
    }
    GameModelBase::OnAfterDeserialize();
}

}  // namespace Game::Model
