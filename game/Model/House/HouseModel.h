#pragma once

#include <memory>

#include "engine/Core/Event.h"
#include "game/Balance/HouseParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/View/HouseView.h"
#include "korvel/Model/ModelWithView.h"

namespace Engine {
class Collider;
}

namespace Game::Model {
class GameEffectModel;
}

namespace Game::Model::Unit {
class UnitContainer;
}

namespace Game::Model::House {

// One house of the level being played: its count of units, its floors and its three timers. A source
// (ActiveOnStart) is complete from the start and sends units along its path; a goal counts the units
// that reach it, by its type, and raises Complete when its count first reaches MaxCount.
class HouseModel : public Korvel::Model::ModelWithView<View::HouseView> {
  public:
    using ModelWithView::Start;

    // A crowd walking into a goal ticks at most this often.
    static constexpr float kUnitEnteredSoundGap = 0.08f;  // seconds of play

    // Builds the house from its row of the level and starts its components.
    HouseModel& Start(const Balance::HouseParam& houseParam);
    // The house's copy of the row, its timers and its starting count.
    void InitParam(const Balance::HouseParam& houseParam);
    // Binds the house view of the map and shows the house's count, light and look.
    HouseModel& SetView(View::HouseView* view) override;
    // Runs the generator, the self-filling and the sending timers, in that order.
    void Update(float deltaTime) override;

    // A unit walked into the house's trigger.
    void OnTriggerEnter(Engine::Collider& other);
    // The house gains one unit (with the shake animation when `shake`).
    void GetOneUnit(bool shake);
    // The house gives up one unit (the line mechanism's drain).
    void TakeOneUnit();
    // Sends one unit along the house's path, when the previous one has made room.
    void SpawnUnit();
    void IncLevel(bool growUp);
    void DecreaseLevel();

    int Health() const { return _health; }
    bool IsCompleted() const { return _isCompleted; }
    const Balance::HouseParam& HouseParam() const { return _houseParam; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    bool IsConnectable() const { return _isConnectable; }
    void SetIsConnectable(bool connectable) { _isConnectable = connectable; }
    int DamageToUpgrade() const { return _damageToUpgrade; }
    int DamageToWindowOn() const { return _damageToWindowOn; }
    const Numbers::GameProgress& Generator() const { return *_generator; }
    const Numbers::GameProgress& SpawnTimer() const { return *_spawnTimer; }
    const Numbers::GameProgress& GrowUpTimer() const { return *_growUpTimer; }

    // +1 when the count of a house that is not complete rises, -1 when a count falls.
    Engine::Event<int> GetDamage;
    // Once, when a goal's count first reaches MaxCount.
    Engine::Event<HouseModel&> Complete;

  private:
    void OnGetDamage(int value);
    bool IsSource() const { return _houseParam.ActiveOnStart; }
    bool IsEnvironment() const { return _houseParam.HouseType == HouseType::Environment; }
    void CelebrateOrLose(View::HouseView& view);

    int _damageToUpgrade = 1;   // units per floor
    int _damageToWindowOn = 0;  // units per lit window of an environment house
    int _health = 0;
    std::unique_ptr<Numbers::GameProgress> _generator;    // seconds to the house's own next unit
    std::unique_ptr<Numbers::GameProgress> _spawnTimer;   // seconds to the next attempt to send
    std::unique_ptr<Numbers::GameProgress> _growUpTimer;  // seconds to a touched Simple house's next unit
    float _lightDelta = 0.0f;                             // light growth per floor
    std::weak_ptr<GameEffectModel> _gameEffectModel;
    bool _isCompleted = false;
    std::weak_ptr<Unit::UnitContainer> _unitContainer;
    Balance::HouseParam _houseParam;
    int _level = 1;
    bool _isConnectable = false;
};

}  // namespace Game::Model::House
