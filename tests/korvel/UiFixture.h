#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Core/Time.h"
#include "engine/Input/Input.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Screen.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/FakeFontMetrics.h"
#include "engine/UI/FontMetrics.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Prefabs.h"
#include "korvel/RegisterTypes.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/CloseWindowButton.h"
#include "korvel/UI/GameUI.h"
#include "korvel/UI/HUDOverlayContainer.h"
#include "korvel/UI/WindowBack.h"
#include "tests/testing/TempDir.h"

namespace UiTests {

constexpr float kDt = 1.0f / 60.0f;

// A window that writes what happens to it ("Reset", "Update", …) and can act inside its update.
class TestWindow : public Korvel::UI::BaseWindow {
  public:
    std::string_view TypeName() const override { return "TestWindow"; }
    void UpdateMe(float deltaTime) override {
        ++Updates;
        if (OnUpdate) {
            OnUpdate();
        }
        BaseWindow::UpdateMe(deltaTime);
    }
    int Resets = 0;
    int Updates = 0;
    std::function<void()> OnUpdate;

  protected:
    void Reset() override { ++Resets; }
};

// A second window type, derived from the first, for look-ups by type.
class OtherWindow final : public TestWindow {
  public:
    std::string_view TypeName() const override { return "OtherWindow"; }
};

// A phone screen of the reference size (canvas units are pixels, the canvas centre at 621, 1344),
// the fixed font, an assets folder of the test's own with an empty template registry, and nothing
// left behind: the scene, tweens, the UI registry and the global UI events are cleared after each
// test.
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Korvel::RegisterTypes();
        Engine::ComponentRegistry::Register<TestWindow>("TestWindow");
        Engine::ComponentRegistry::Register<OtherWindow>("OtherWindow");
        Engine::Time::Reset();
        Engine::Input::Reset();
        Engine::Tweens::KillAll();
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
        Engine::Screen::ClearSafeArea();
        Engine::FontMetrics::SetActive(&_font);
        Korvel::Localization::Localization::Reset();
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        WritePrefabs({});
    }

    void TearDown() override {
        Engine::Scene::Active().Clear();
        Engine::Tweens::KillAll();
        Korvel::UI::GameUI::Reset();
        Korvel::Prefabs::Reset();
        Korvel::Localization::Localization::Reset();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
        Engine::Input::Reset();
        Engine::FontMetrics::SetActive(nullptr);
        Engine::Screen::ClearSafeArea();
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
        Korvel::UI::BaseWindow::SetForceWindowAnims(false);
        Korvel::UI::BaseButton::SetAllowedTutorialButton(nullptr);
        Korvel::UI::BaseButton::ClickSoundEvent.Clear();
        Korvel::UI::BaseButton::AnyButtonClickedEvent.Clear();
        Korvel::UI::BaseWindow::WindowOpenedEvent.Clear();
        Korvel::UI::BaseWindow::WindowClosedEvent.Clear();
        Korvel::UI::BaseWindow::InterruptInputEvent.Clear();
    }

    static void Step(int frames = 1, float deltaTime = kDt) {
        for (int i = 0; i < frames; ++i) {
            Engine::Frame::Run(deltaTime);
        }
    }
    // Frames of `deltaTime` until `seconds` have passed.
    static void StepFor(float seconds, float deltaTime = kDt) {
        Step(static_cast<int>(std::lround(seconds / deltaTime)), deltaTime);
    }

    static Engine::RectTransform& RectOf(Engine::GameObject* object) {
        return dynamic_cast<Engine::RectTransform&>(object->GetTransform());
    }
    static Engine::RectTransform& RectOf(Engine::Component& component) {
        return dynamic_cast<Engine::RectTransform&>(component.GetTransform());
    }

    // A UI object under `parent`, pinned at the parent's centre with this size and offset.
    static Engine::GameObject* MakeRect(const std::string& name, Engine::Transform* parent,
                                        glm::vec2 anchored = {0, 0}, glm::vec2 size = {100, 100}) {
        Engine::GameObject* object = Engine::GameObject::CreateWith<Engine::RectTransform>(name, parent);
        RectOf(object).SetSizeDelta(size);
        RectOf(object).SetAnchoredPosition(anchored);
        return object;
    }
    // Stretched over the whole of its parent.
    static Engine::GameObject* MakeFullRect(const std::string& name, Engine::Transform* parent) {
        Engine::GameObject* object = Engine::GameObject::CreateWith<Engine::RectTransform>(name, parent);
        RectOf(object).SetAnchorMin({0, 0});
        RectOf(object).SetAnchorMax({1, 1});
        RectOf(object).SetSizeDelta({0, 0});
        return object;
    }

    // The UI root: a screen-overlay canvas with an event system.
    static Engine::GameObject* MakeUiRoot() {
        Engine::GameObject* root = Engine::GameObject::CreateWith<Engine::RectTransform>("UI");
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::EventSystem>();
        return root;
    }

    // A button (image, engine button, BaseButton or a subclass) of 100 × 100 at `at`.
    template <class TButton = Korvel::UI::BaseButton>
    static TButton* MakeButton(const std::string& name, Engine::Transform* parent, glm::vec2 at = {0, 0}) {
        Engine::GameObject* object = MakeRect(name, parent, at, {100, 100});
        object->AddComponent<Engine::Image>();
        object->AddComponent<Engine::Button>();
        return object->AddComponent<TButton>();
    }

    struct WindowParts {
        bool Stacked = true;
        bool Group = true;
        bool Inner = false;  // a child named "Window" (gets the default pop)
        bool CloseButton = false;
        bool Back = false;  // a full-screen back area (image + WindowBack)
    };

    // A window stretched over the screen, built with the parts asked for; buttons go in its "Window"
    // child when it has one.
    template <class TWindow = TestWindow>
    TWindow* MakeWindow(const std::string& name, Engine::Transform* parent, WindowParts parts) {
        Engine::GameObject* object = MakeFullRect(name, parent);
        if (parts.Group) {
            object->AddComponent<Engine::CanvasGroup>();
        }
        if (parts.Back) {
            Engine::GameObject* back = MakeFullRect("Back", &object->GetTransform());
            back->AddComponent<Engine::Image>();
            back->AddComponent<Korvel::UI::WindowBack>();
        }
        Engine::Transform* content = &object->GetTransform();
        if (parts.Inner) {
            content =
                &MakeRect(Korvel::UI::BaseWindow::INNER_WINDOW, content, {0, 0}, {600, 600})->GetTransform();
        }
        if (parts.CloseButton) {
            MakeButton<Korvel::UI::CloseWindowButton>("Close", content, {200, 200});
        }
        auto* window = object->AddComponent<TWindow>();
        if (!parts.Stacked) {
            SetFields(*window, R"({"_addToOpenedStack": false})");
        }
        return window;
    }

    // Reads authored fields from JSON text into a component, as a template would.
    static void SetFields(Engine::Component& component, const std::string& json) {
        const nlohmann::ordered_json fields = nlohmann::ordered_json::parse(json);
        Engine::JsonReader reader(fields, "test");
        reader(nullptr, component);
        EXPECT_EQ(reader.ErrorCount(), 0) << json;
    }

    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = _folder / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WritePrefabs(const std::vector<std::string>& templates) const {
        std::string list;
        for (const std::string& path : templates) {
            list += (list.empty() ? "" : ", ") + std::string(R"({"asset": ")") + path + "\"}";
        }
        Write("Prefabs", R"({"_prefabsPaths": ["Templates"], "_prefabs": [)" + list + "]}");
        Korvel::Prefabs::Reset();
    }

    // Writes a template (see Engine::Template for the format) and places a copy of it under
    // `parent`.
    Engine::GameObject* Place(const std::string& path, const std::string& templateJson,
                              Engine::Transform* parent) {
        Write(path, templateJson);
        Engine::GameObject* source = Engine::Resources::LoadTemplate(path);
        EXPECT_NE(source, nullptr) << path;
        return source != nullptr ? Engine::Instantiate(*source, parent) : nullptr;
    }

    // Screen pixels of a point given from the canvas centre (the canvas is at scale 1).
    static glm::vec2 ScreenAt(glm::vec2 canvasPoint) { return glm::vec2(621, 1344) + canvasPoint; }

    Engine::FakeFontMetrics _font;
    Testing::TempDir _folder;
    std::string _previousAssets;
};

}  // namespace UiTests
