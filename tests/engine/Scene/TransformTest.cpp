#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/Transform.h"

namespace {

using Engine::GameObject;
using Engine::Scene;
using Engine::Transform;

struct Placement {
    std::string Name;
    glm::vec3 Position;
    glm::vec3 Euler;  // degrees
    glm::vec3 Scale;
};

// Parents a unit may walk under: the map's root as the level places it, turned, scaled unevenly,
// mirrored, and nearly flattened (an inverse with large entries).
const std::vector<Placement> kPlacements = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {"moved", {12.5f, -3, 40}, {0, 0, 0}, {1, 1, 1}},
    {"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
    {"turned on every axis", {-7, 2, 5}, {30, -45, 60}, {1, 1, 1}},
    {"uniformly scaled", {1, 2, 3}, {0, 15, 0}, {2.5f, 2.5f, 2.5f}},
    {"unevenly scaled", {4, 0, -9}, {10, 20, 30}, {0.5f, 3, 1.25f}},
    {"mirrored", {0, 1, 0}, {0, 180, 0}, {-1, 1, 1}},
    {"nearly flat", {3, 3, 3}, {0, 0, 0}, {1, 1e-3f, 1}},
};

// Ways the parent's world matrix changes after a child was placed under it once.
struct Change {
    std::string Name;
    std::function<void(Transform& grandparent, Transform& parent, Transform& other)> Apply;
};

const std::vector<Change> kChanges = {
    {"nothing", [](Transform&, Transform&, Transform&) {}},
    {"parent moved",
     [](Transform&, Transform& parent, Transform&) {
         parent.SetLocalPosition({5, 6, 7});
     }},
    {"parent placed in the world",
     [](Transform&, Transform& parent, Transform&) {
         parent.SetPosition({-2, 0, 8});
     }},
    {"parent turned",
     [](Transform&, Transform& parent, Transform&) {
         parent.SetLocalEulerAngles({0, -30, 10});
     }},
    {"parent scaled",
     [](Transform&, Transform& parent, Transform&) {
         parent.SetLocalScale({2, 1, 4});
     }},
    {"grandparent moved",
     [](Transform& grandparent, Transform&, Transform&) {
         grandparent.SetLocalPosition({100, 0, -50});
     }},
    {"grandparent turned",
     [](Transform& grandparent, Transform&, Transform&) {
         grandparent.SetLocalEulerAngles({0, 45, 0});
     }},
    {"parent moved under another object",
     [](Transform&, Transform& parent, Transform& other) { parent.SetParent(&other, false); }},
    {"parent moved to the root keeping its place",
     [](Transform&, Transform& parent, Transform&) { parent.SetParent(nullptr, true); }},
};

void Place(Transform& transform, const Placement& placement) {
    transform.SetLocalPosition(placement.Position);
    transform.SetLocalEulerAngles(placement.Euler);
    transform.SetLocalScale(placement.Scale);
}

class TransformTest : public ::testing::Test {
  protected:
    void TearDown() override { Scene::Active().Clear(); }
};

// A child placed in world space lands exactly where inverting its parent's world matrix afresh puts
// it, however the parent was placed and whatever changed in between; the kept inverse is never one
// of a world matrix that has since changed.
TEST_F(TransformTest, PlacingInWorldSpaceUsesTheInverseOfTheParentAsItIsNow) {
    const glm::vec3 targets[] = {{0, 0, 0}, {1.5f, 0.2f, -3}, {-20, 4, 17}};
    for (const Placement& placement : kPlacements) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(placement.Name + ", then " + change.Name);
            GameObject* grandparent = GameObject::Create("grandparent");
            grandparent->GetTransform().SetLocalPosition({1, -1, 2});
            GameObject* other = GameObject::Create("other");
            other->GetTransform().SetLocalEulerAngles({0, 0, 90});
            GameObject* parent = GameObject::Create("parent", &grandparent->GetTransform());
            Place(parent->GetTransform(), placement);
            GameObject* child = GameObject::Create("child", &parent->GetTransform());
            child->GetTransform().SetPosition(targets[0]);

            change.Apply(grandparent->GetTransform(), parent->GetTransform(), other->GetTransform());
            for (const glm::vec3 target : targets) {
                child->GetTransform().SetPosition(target);
                const glm::mat4 fresh = glm::inverse(parent->GetTransform().LocalToWorldMatrix());
                EXPECT_EQ(parent->GetTransform().WorldToLocalMatrix(), fresh);
                EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(fresh * glm::vec4(target, 1.0f)));
                const glm::vec3 reached = child->GetTransform().Position();
                const float tolerance = placement.Scale.y < 0.01f ? 1e-2f : 1e-4f;
                EXPECT_NEAR(reached.x, target.x, tolerance);
                EXPECT_NEAR(reached.y, target.y, tolerance);
                EXPECT_NEAR(reached.z, target.z, tolerance);
            }
            Scene::Active().Clear();
        }
    }
}

// The inverse of an object's own world matrix follows its own moves and its ancestors', read back
// through InverseTransformPoint as a walking unit's map does.
TEST_F(TransformTest, InverseTransformPointFollowsEveryMoveOfTheObjectAndItsAncestors) {
    GameObject* root = GameObject::Create("root");
    GameObject* object = GameObject::Create("object", &root->GetTransform());
    const glm::vec3 world{3, 1, -2};
    for (const Placement& rootPlacement : kPlacements) {
        for (const Placement& ownPlacement : kPlacements) {
            SCOPED_TRACE(rootPlacement.Name + " root, " + ownPlacement.Name + " object");
            Place(root->GetTransform(), rootPlacement);
            Place(object->GetTransform(), ownPlacement);
            const glm::mat4 fresh = glm::inverse(object->GetTransform().LocalToWorldMatrix());
            EXPECT_EQ(object->GetTransform().InverseTransformPoint(world),
                      glm::vec3(fresh * glm::vec4(world, 1.0f)));
        }
    }
}

}  // namespace
