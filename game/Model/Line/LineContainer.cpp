/*
 * Creates lines, takes them off the map and pauses their drains, keeping the container's list and
 * the views in step.
 */
#include "game/Model/Line/LineContainer.h"

#include <algorithm>

#include "game/MainGame.h"
#include "game/View/HouseView.h"

namespace Game::Model::Line {

std::shared_ptr<LineModel> LineContainer::SpawnLine(View::HouseView& currentHouse) {
    std::shared_ptr<LineModel> line = Create(true);
    // The view comes first: the line's position, scale and look setters do nothing without one.
    line->SpawnView(MainGame::LineContainer(), true, {});
    line->Start();
    line->SetPosition(currentHouse.GetTransform().Position());
    line->SetLocalScale({1.0f, 1.0f, 0.0f});
    line->SetCurrentHouse(currentHouse);
    return line;
}

void LineContainer::Destroy(LineModel& model) {
    // Held until the end of this call: the container may own the last reference.
    const std::shared_ptr<Korvel::Model::BaseModel> keep = model.shared_from_this();
    model.DestroyView();
    std::erase_if(All, [&model](const std::shared_ptr<LineModel>& line) { return line.get() == &model; });
}

void LineContainer::StopSpawnAll() {
    for (const std::shared_ptr<LineModel>& line : All) {
        // The lines stay connected and on the map; SetConnected(true) starts a drain again.
        line->StopSpawn();
    }
}

void LineContainer::ClearAll() {
    // The list is emptied before the views go, while this local copy keeps the models alive until
    // the loop ends.
    const std::vector<std::shared_ptr<LineModel>> lines = std::move(All);
    All.clear();
    for (const std::shared_ptr<LineModel>& line : lines) {
        line->DestroyView();
    }
}

}  // namespace Game::Model::Line
