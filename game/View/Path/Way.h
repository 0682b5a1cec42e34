#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Scene/Transform.h"
#include "game/Model/SwipeType.h"

namespace Game::View::Path {

// One branch out of a junction: the points that choosing it appends to the path, in walking order
// (the first is the first point after the junction; when the last carries a junction, the path can
// grow again from there), and the swipe that chooses it.
struct Way {
    std::vector<Engine::Ref<Engine::Transform>> PathPoints;
    Model::SwipeType SwipeType = Model::SwipeType::Forward;
    // The arrow shown for this branch; found by the junction when it starts.
    Engine::Ref<Engine::Transform> Arrow;

    template <class V>
    void Fields(V& v) {
        v("PathPoints", PathPoints);
        v("SwipeType", SwipeType);
    }
};

}  // namespace Game::View::Path
