#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Scene/GameObject.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/View/HouseView.h"
#include "game/View/LineView.h"
#include "korvel/Model/ModelWithView.h"

namespace Engine {
class Collider;
}

namespace Game::Model::Line {

// One line: a straight band from its source house towards a point. It is valid (Able) while it
// crosses no border and at most two houses (its source and its target). Attached to a target house
// it drains its source house by one unit per interval: the balance's EnergyUnitSpawnDelay for an
// energy house, else UnitSpawnDelay (seconds).
// Dormant: only LineContainer::SpawnLine makes one, and the game never calls it.
class LineModel : public Korvel::Model::ModelWithView<View::LineView> {
  public:
    LineModel();

    // A new line is valid until what it crosses says otherwise.
    Korvel::Model::BaseModel& Start() override;
    // Runs the drain timer.
    void Update(float deltaTime) override;

    // Places the band in the world.
    void SetPosition(glm::vec3 position);
    void SetLocalScale(glm::vec3 scale);
    void SetCurrentHouse(View::HouseView& house);
    // Attaches the line to `house`: stretched to it, connected, draining.
    void SetTargetHouse(View::HouseView& house);
    // Stretches the band to `position` (see LineView::ResizeToPosition).
    void SetEndPosition(glm::vec3 position);
    // Connecting drains one unit at once and then one per interval; disconnecting stops the drain.
    void SetConnected(bool value);
    void SetAble(bool value);
    void SetIdTo(int idTo) { _idto = idTo; }
    // One drain step: the source house gives up a unit if it has one to spare (a goal that is not
    // complete yet, or a complete house above its maximum).
    void SpawnUnit();
    void StopSpawn();
    // The band goes back to the pool.
    void Destroy();

    // What the band's trigger touched or left: houses (layer 8) and borders (layer 10) count.
    void OnTriggerEnter(Engine::Collider& other);
    void OnTriggerExit(Engine::Collider& other);

    bool Able() const { return _able; }
    bool IsConnected() const { return _isConnected; }
    int IdTo() const { return _idto; }
    View::HouseView* CurrentHouse() const { return _currentHouse.Get(); }
    View::HouseView* TargetHouse() const { return _targetHouse.Get(); }
    const Numbers::GameProgress& SpawnUnitDelay() const { return *_spawnUnitDelay; }
    // The houses and borders the band crosses now.
    int HouseCount() const { return static_cast<int>(_houses.size()); }
    int BorderCount() const { return static_cast<int>(_borders.size()); }

  private:
    // The most houses a valid line crosses: its source and its target.
    static constexpr int kMaximumHouses = 2;

    // Drops what has been destroyed since it was touched: a destroyed collider leaves without an
    // exit call.
    void ForgetDestroyed();
    void UpdateAble();

    bool _able = false;
    bool _isConnected = false;
    int _idto = 0;
    Engine::Ref<View::HouseView> _currentHouse;
    Engine::Ref<View::HouseView> _targetHouse;
    std::unique_ptr<Numbers::GameProgress> _spawnUnitDelay;  // seconds between two drain steps
    std::vector<Engine::Ref<Engine::GameObject>> _borders;
    std::vector<Engine::Ref<Engine::GameObject>> _houses;
};

}  // namespace Game::Model::Line
