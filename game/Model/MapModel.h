#pragma once

#include "game/View/MapView.h"
#include "korvel/Model/ModelWithView.h"

namespace Game::Model {

// The map of the level being played: a fresh copy of the map template "Maps/loc-{id}", placed under
// the game's root, and taken down again when the level is cleared.
class MapModel : public Korvel::Model::ModelWithView<View::MapView> {
  public:
    static constexpr const char* kMapPathFormat = "Maps/loc-{}";

    Korvel::Model::BaseModel& Init() override;
    // Loads map `id` and shows it. A missing map logs the error and leaves no map.
    void InitView(int id);
    void Update(float deltaTime) override;
    // Takes the map down; the engine removes it at the end of the frame.
    void Destroy();
    void OnLoad() {}
};

}  // namespace Game::Model
