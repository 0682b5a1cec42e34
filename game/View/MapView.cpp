/*
 * Brings a map into the scene by attaching it to a parent, finding its roads and path points in
 * its own hierarchy, and starting them. Init runs the path first, then the points, then the roads,
 * and finishes with the base view. The searches replace whatever the road and point lists held
 * before.
 */
#include "game/View/MapView.h"

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "game/Model/MapModel.h"
#include "game/View/HouseView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "game/View/Road/RoadView.h"

namespace Game::View {

namespace {

// Clearing first means a repeated search leaves no duplicates.
template <class T>
void Collect(const Engine::GameObject& root, std::vector<Engine::Ref<T>>& out) {
    out.clear();
    for (T* found : root.GetComponentsInChildren<T>()) {
        out.emplace_back(found);
    }
}

}  // namespace

void MapView::Fields(Engine::FieldVisitor& visitor) {
    ViewWithModel::Fields(visitor);
    visitor("_id", _id);
    visitor("_path", _path);
    visitor("_roads", _roads);
    visitor("_points", _points);
}

void MapView::Init(Engine::Transform* parent) {
    transform().SetParent(parent, true);
    if (View::Path::PathView* path = _path.Get()) {
        path->Init();
    } else {
        Engine::Log::Error("Map {} has no path: its units have nowhere to walk and swipes do nothing", _id);
    }
    FindRoads();
    FindPoints();
    // Counted after the path's own Init, and each point's ways after that point's Init. A path of
    // 10 elements with ways of 4 and 6 points reserves room for 20.
    std::size_t pathRoom = _path ? _path->PathElements.size() : 0;
    for (const auto& point : _points) {
        point->Init();
        for (const Path::Way& way : point->Ways()) {
            pathRoom += way.PathPoints.size();
        }
    }
    // Room for every junction's ways taken once, so that a swipe in play does not grow the path.
    if (View::Path::PathView* path = _path.Get()) {
        path->PathElements.reserve(pathRoom);
    }
    for (const auto& road : _roads) {
        road->Init();
    }
    BaseView::Init();
}

void MapView::FindRoads() {
    Collect(GetGameObject(), _roads);
}

void MapView::FindPoints() {
    Collect(GetGameObject(), _points);
}

// Searches the hierarchy anew on each call; the result is not kept.
std::vector<HouseView*> MapView::FindHouses() const {
    return GetGameObject().GetComponentsInChildren<HouseView>();
}

}  // namespace Game::View
