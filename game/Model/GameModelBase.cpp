/*
 * Keeps the player's saved state and ties parameters made by CreateParam to their balance
 * formulas. Init fetches the balance that formula lookups need, and Start then applies the
 * formulas once; after that a level change reaches UpdateParamValue through the parameter's
 * LevelChanged event. Work that must wait goes into one queue that Update drains.
 * OnBeforeSerialize refreshes the stored flags before a save, and CopyFrom merges a stored copy
 * into this model.
 */
#include "game/Model/GameModelBase.h"

#include <cmath>
#include <cstddef>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Log.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/Progression.h"
#include "game/Saves/GameSave.h"

namespace Game::Model {

using Enums::GameParamType;
using ::Game::Balance::GameBalance;
using ::Game::Balance::Progression;
using Numbers::GameParam;
using Numbers::GameProgress;

namespace {

// Postponed actions may postpone more, and those run in the same pass; an action that keeps
// postponing itself would hold the frame forever, so one pass stops after this many.
constexpr std::size_t kMaxActionsPerUpdate = 4096;

}  // namespace

GameModelBase::GameModelBase() = default;

// The handlers capture this model by raw pointer, and a parameter handed out as a shared pointer
// can outlive it, so those still alive lose their handler here.
GameModelBase::~GameModelBase() {
    for (const ParamBinding& binding : _bindings) {
        if (auto param = binding.Param.lock()) {
            param->LevelChanged.Unsubscribe(binding.Token);
        }
    }
}

Korvel::Model::BaseModel& GameModelBase::Init() {
    _balance = GameBalance::Instance();
    return BaseModel::Init();
}

Korvel::Model::BaseModel& GameModelBase::Start() {
    for (std::size_t i = 0; i < _params.size(); ++i) {
        UpdateParamValue(*_params[i]);
    }
    return BaseModel::Start();
}

void GameModelBase::Update(float /*deltaTime*/) {
    std::size_t run = 0;
    while (!_actionsQueue.empty()) {
        // The limit counts empty actions too. What remains keeps its order and runs first in the
        // next Update.
        if (run == kMaxActionsPerUpdate) {
            Engine::Log::Error(
                "Postponed actions keep postponing more: {} ran in one frame, {} wait for the next", run,
                _actionsQueue.size());
            return;
        }
        // The action leaves the queue before it runs, so it can postpone more without disturbing
        // its own entry.
        std::function<void()> action = std::move(_actionsQueue.front());
        _actionsQueue.pop_front();
        ++run;
        if (action) {
            action();
        }
    }
}

void GameModelBase::PostponeAction(std::function<void()> action) {
    _actionsQueue.push_back(std::move(action));
}

std::shared_ptr<GameParam> GameModelBase::CreateParam(GameParamType type, double baseValue,
                                                      bool updateParamValue) {
    auto param = std::make_shared<GameParam>(type, baseValue);
    _params.push_back(param);
    if (updateParamValue) {
        UpdateParamValue(*param);
    }
    // The handler lives in the parameter's own event; the model removes it when it goes.
    const Engine::EventToken token =
        param->LevelChanged.Subscribe([this, target = param.get()] { UpdateParamValue(*target); });
    _bindings.push_back({param, token});
    return param;
}

// Leaves the value as it is when there is no balance yet, when the type has no formula row, or
// when the formula gives infinity or NaN, so such a result does not reach SetValue.
void GameModelBase::UpdateParamValue(GameParam& param) const {
    const GameBalance* balance = Balance();
    if (balance == nullptr) {
        return;
    }
    const Progression* row = Progression::Find(balance->Progressions, param.Type());
    if (row == nullptr) {
        return;
    }
    const double value = row->GetValue(param.Level(), false);
    if (!std::isfinite(value)) {
        Engine::Log::Error("The balance row of {} gives {} at level {}; {} keeps its value {}",
                           Engine::EnumToString(param.Type()), value, param.Level(),
                           Engine::EnumToString(param.Type()), param.Value());
        return;
    }
    param.SetValue(value);
}

std::shared_ptr<GameParam> GameModelBase::FindParam(GameParamType type) const {
    for (const auto& param : _params) {
        if (param->Type() == type) {
            return param;
        }
    }
    return nullptr;
}

// A parameter created here has no LevelChanged handler, unlike one from CreateParam: Start applies
// its formula if it exists by then, but a later level change does not.
std::shared_ptr<GameParam> GameModelBase::GetParam(GameParamType type, bool createIfNotExists) {
    if (auto param = FindParam(type); param != nullptr || !createIfNotExists) {
        return param;
    }
    return _params.emplace_back(std::make_shared<GameParam>(type));
}

bool GameModelBase::HasParam(GameParamType type) const {
    return FindParam(type) != nullptr;
}

std::shared_ptr<GameProgress> GameModelBase::CreateProgress(GameParamType type,
                                                            std::shared_ptr<Numbers::BigNumber> target,
                                                            bool looped) {
    return _progresses.emplace_back(std::make_shared<GameProgress>(type, std::move(target), looped));
}

std::shared_ptr<GameProgress> GameModelBase::GetProgress(GameParamType type) const {
    for (const auto& progress : _progresses) {
        if (progress->Type() == type) {
            return progress;
        }
    }
    return nullptr;
}

std::vector<GameParamType> GameModelBase::GetCurrentParams() const {
    std::vector<GameParamType> types;
    types.reserve(_params.size());
    for (const auto& param : _params) {
        types.push_back(param->Type());
    }
    return types;
}

void GameModelBase::InitGameData() {
    if (_datas.empty()) {
        _datas.push_back(std::make_shared<GameData>(1));
    }
    _currentData = _datas.front();
}

// Regions are matched by number, not position: with records 1 and 2, asking for 3 appends a third
// record and makes it current.
void GameModelBase::SetGameData(std::int32_t region) {
    if (region == -1) {
        _currentData = _datas.empty() ? nullptr : _datas.front();
        return;
    }
    for (const auto& data : _datas) {
        if (data->Region() == region) {
            _currentData = data;
            return;
        }
    }
    _currentData = _datas.emplace_back(std::make_shared<GameData>(region));
}

std::int32_t GameModelBase::GetCurrentRegion() const {
    if (_currentData != nullptr) {
        return _currentData->Region();
    }
    return _datas.empty() ? 0 : _datas.front()->Region();
}

// The records are copied into new objects, so the two models do not share them. The list is
// replaced whole, and the current record must move with it, or it would point at one that is no
// longer saved. Flags come from the source's serialized field, the one that Fields visits.
void GameModelBase::CopyFrom(const GameModelBase& source) {
    Saves::GameSave::CopyFrom(_params, source._params);
    Saves::GameSave::CopyFrom(_progresses, source._progresses);
    std::vector<std::shared_ptr<GameData>> datas;
    datas.reserve(source._datas.size());
    for (const auto& stored : source._datas) {
        auto data = std::make_shared<GameData>(stored->Region());
        data->CopyFrom(*stored);
        datas.push_back(std::move(data));
    }
    _datas = std::move(datas);
    _currentData = _datas.empty() ? nullptr : _datas.front();
    _flags.CopyFrom(source._serializedFlags);
}

// Fields visits only the serialized copy, so without this step a flag changed since the last save
// would not be written.
void GameModelBase::OnBeforeSerialize() {
    _serializedFlags = _flags.Value();
}

void GameModelBase::OnAfterDeserialize() {
    _flags.CopyFrom(_serializedFlags);
}

}  // namespace Game::Model
