#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "game/Model/Base/ModelsContainer.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Model/Unit/UnitModel.h"

namespace Game::Model::Unit {

// Every unit of the level being played, walked once per frame in the order they were sent.
class UnitContainer : public Base::ModelsContainer<UnitModel> {
  public:
    UnitContainer() = default;
    UnitContainer(const UnitContainer&) = delete;
    UnitContainer& operator=(const UnitContainer&) = delete;
    ~UnitContainer() override;

    Korvel::Model::BaseModel& Init() override;
    void Update(float deltaTime) override;

    // Readies the level's start for the `units` its sources will send along `path`, so that sending
    // them allocates nothing: room for all of them, their parked views woken once (what a view sets
    // up the first time it is shown), a lamp flash for each and the path's stop listener.
    void Prepare(std::size_t units, View::Path::PathView* path);
    // Sends a new unit from `currentHouse` along `path`, under the units' root.
    std::shared_ptr<UnitModel> SpawnUnit(View::HouseView* currentHouse, View::HouseView* targetHouse,
                                         View::Path::PathView* path);
    // Takes the unit off the map and out of the container.
    void Destroy(UnitModel& model);
    // A speed boost: every unit, and every unit sent while it lasts, walks `coefficient` times as
    // fast. A boost that is on already is not replaced, except by a coefficient of 0.
    void IncSpeedAll(float coefficient);
    void SetStartSpeedAll();
    // Takes every unit off the map (each with its lamp flash) and empties the container.
    void ClearAll();

    float SpeedCoefficient() const { return _speedCoefficient; }
    const Numbers::GameProgress& BoostTimer() const { return *_boostTimer; }

  private:
    // The units on a path shake each time it stops: the container listens once to every path it
    // has sent units along, rather than every unit to its own path.
    struct StopListener {
        Engine::Ref<View::Path::PathView> Path;
        Engine::EventToken Token;
    };
    void ListenToStops(View::Path::PathView* path);
    void StopListening();
    void ShakeUnitsOn(const View::Path::PathView& path);

    float _speedCoefficient = 1.0f;
    std::vector<StopListener> _stopListeners;
    std::size_t _wokenViews = 0;                         // the most unit views Prepare has woken
    std::unique_ptr<Numbers::GameProgress> _boostTimer;  // seconds of the running speed boost
};

}  // namespace Game::Model::Unit
