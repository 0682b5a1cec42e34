#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/Base/IModelWithParam.h"
#include "game/Model/GameData.h"
#include "game/Model/GameFlag.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "korvel/Model/BaseModel.h"
#include "korvel/Tools/FlagsContainer.h"

namespace Game::Balance {
class GameBalance;
}

namespace Game::Model {

// The base of the game's central model: the player's saved state (global parameters such as the
// session count and the play time, progresses, one data record per region, the flag set), the
// binding of parameters to their balance formulas, and actions postponed to the next frame.
class GameModelBase : public Korvel::Model::BaseModel, public Base::IModelWithParam {
  public:
    GameModelBase();
    ~GameModelBase() override;

    // Takes the balance.
    Korvel::Model::BaseModel& Init() override;
    // Sets every parameter that has a formula row to the formula's value at its level.
    Korvel::Model::BaseModel& Start() override;
    // Runs the postponed actions, oldest first, including those they postpone in turn. Components
    // are not updated.
    void Update(float deltaTime) override;

    std::shared_ptr<Numbers::GameParam> GetParam(Enums::GameParamType type, bool createIfNotExists) final;
    std::vector<Enums::GameParamType> GetCurrentParams() const final;
    bool HasParam(Enums::GameParamType type) const;
    std::shared_ptr<Numbers::GameProgress> CreateProgress(Enums::GameParamType type,
                                                          std::shared_ptr<Numbers::BigNumber> target,
                                                          bool looped);
    // The first progress of the type, or null.
    std::shared_ptr<Numbers::GameProgress> GetProgress(Enums::GameParamType type) const;

    // The region of the current record; without one, of the first record; with no record, 0.
    std::int32_t GetCurrentRegion() const;

    Korvel::Tools::FlagsContainer<GameFlag>& Flags() { return _flags; }
    const Korvel::Tools::FlagsContainer<GameFlag>& Flags() const { return _flags; }

    // The record of the region being played.
    const std::shared_ptr<GameData>& CurrentData() const { return _currentData; }
    void SetCurrentData(std::shared_ptr<GameData> data) { _currentData = std::move(data); }
    // Makes the record of the region current, creating it when there is none; region -1 makes the
    // first record (or none) current.
    void SetGameData(std::int32_t region);

    // Around writing and after reading the stored record: the flag set is stored as its value.
    virtual void OnBeforeSerialize();
    virtual void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("_serializedFlags", _serializedFlags);
        v("_params", _params);
        v("_progresses", _progresses);
        v("_datas", _datas);
    }

  protected:
    // The balance taken by Init; null before.
    ::Game::Balance::GameBalance* Balance() const { return _balance.Get(); }

    // Runs the action in the model's next Update.
    void PostponeAction(std::function<void()> action);
    // Makes the first record current, creating the record of region 1 when there is none.
    void InitGameData();
    // A parameter at level 1 with the base value, whose value follows the formula of its type after
    // every level change, and at once when updateParamValue is set.
    std::shared_ptr<Numbers::GameParam> CreateParam(Enums::GameParamType type, double baseValue,
                                                    bool updateParamValue);
    // Merges a stored copy of the model: parameters and progresses by type, the region records
    // rebuilt from the stored ones (the first becomes current), the flags from their stored value.
    void CopyFrom(const GameModelBase& source);

  private:
    struct ParamBinding {
        std::weak_ptr<Numbers::GameParam> Param;
        Engine::EventToken Token;
    };

    void UpdateParamValue(Numbers::GameParam& param) const;
    std::shared_ptr<Numbers::GameParam> FindParam(Enums::GameParamType type) const;

    GameFlag _serializedFlags = GameFlag::None;
    std::vector<std::shared_ptr<Numbers::GameParam>> _params;
    std::vector<std::shared_ptr<Numbers::GameProgress>> _progresses;
    std::vector<std::shared_ptr<GameData>> _datas;
    std::deque<std::function<void()>> _actionsQueue;
    Engine::Ref<::Game::Balance::GameBalance> _balance;
    Korvel::Tools::FlagsContainer<GameFlag> _flags;
    std::shared_ptr<GameData> _currentData;
    // The formula bindings of the parameters, undone when the model goes.
    std::vector<ParamBinding> _bindings;
};

}  // namespace Game::Model
