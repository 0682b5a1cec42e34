/*
 * Gives the UI tests a known starting state and short ways to build UI objects and compare their
 * geometry. The fixture resets time, input, screen size and font before each test, and afterwards
 * clears the scene and restores what the next test could notice. A derived fixture with its own
 * SetUp has to call this one before it makes objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Rect.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/FakeFontMetrics.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/RectTransform.h"

namespace Engine::Testing {

// The tolerance applies to each component on its own, not to the distance between the points.
inline void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Width, expected.Width, tolerance);
    EXPECT_NEAR(actual.Height, expected.Height, tolerance);
}

// A clean screen of the reference phone size, the fixed font and no input; the scene is cleared
// after each test.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        FontMetrics::SetActive(&_font);
    }
    void TearDown() override {
        Scene::Active().Clear();
        Input::Reset();
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        FontMetrics::SetActive(nullptr);
    }

    // The object must have been created with a RectTransform: on a plain Transform the reference
    // cast throws std::bad_cast.
    static RectTransform& RectOf(GameObject* object) {
        return dynamic_cast<RectTransform&>(object->GetTransform());
    }

    // A UI object under `parent`, pinned at the parent's centre with this size and offset.
    static GameObject* MakeRect(const std::string& name, Transform* parent, glm::vec2 anchored = {0, 0},
                                glm::vec2 size = {100, 100}) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
        RectOf(object).SetSizeDelta(size);
        RectOf(object).SetAnchoredPosition(anchored);
        return object;
    }

    static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // FontMetrics is handed the address of this member, which is why TearDown takes it back before
    // the fixture is destroyed.
    FakeFontMetrics _font;
};

}  // namespace Engine::Testing
