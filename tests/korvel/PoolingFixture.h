/*
 * Gives the pooling and prefab tests their component types and a private assets folder. Setup
 * registers the types and redirects the assets path; tests then write templates and the "Prefabs"
 * registry as JSON files there, and the code under test loads them through its normal resource
 * path. The pool, models, scene, prefabs and resources are shared by the whole process, so
 * teardown empties them between tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Core/Time.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/FieldVisitor.h"
#include "korvel/BaseBehaviour.h"
#include "korvel/Model/ModelWithView.h"
#include "korvel/Model/Models.h"
#include "korvel/Pooling/IPoolable.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Prefabs.h"
#include "korvel/RegisterTypes.h"
#include "korvel/View/ViewWithModel.h"
#include "tests/testing/TempDir.h"

namespace PoolingTests {

// A pooled effect with one authored field; counts what happens to it (the counters are not copied).
class LampEffect : public Korvel::BaseBehaviour, public Korvel::Pooling::IPoolable {
  public:
    std::string_view TypeName() const override { return "LampEffect"; }
    // Only _color is visited, so it is the one value that template JSON can set and that a copy
    // takes over.
    void Fields(Engine::FieldVisitor& v) override { v("_color", _color); }
    void OnPushedBackToPool() override { ++Pushes; }

    int _color = 0;
    int Awakes = 0;
    int Pushes = 0;

  protected:
    void Awake() override { ++Awakes; }
};

// Derives from LampEffect: the registry must never hand it out as a LampEffect.
class FancyLamp : public LampEffect {
  public:
    std::string_view TypeName() const override { return "FancyLamp"; }
};

// Declared ahead because the view names its model in its base class, while the model below names
// the view in turn.
class UnitModel;

class UnitView : public Korvel::View::ViewWithModel<UnitModel> {
  public:
    std::string_view TypeName() const override { return "UnitView"; }
    void Fields(Engine::FieldVisitor& v) override { v("_kind", _kind); }
    void Init() override { ++Inits; }
    void Clear() override {
        ++Clears;
        // The base version still has to run; this override only adds the count.
        ViewWithModel::Clear();
    }
    void StartMe() override { ++Starts; }

    int _kind = 0;
    int Inits = 0;
    int Clears = 0;
    int Starts = 0;
};

class UnitModel : public Korvel::Model::ModelWithView<UnitView> {};

class PoolingFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Korvel::RegisterTypes();
        Engine::ComponentRegistry::Register<LampEffect>("LampEffect");
        Engine::ComponentRegistry::Register<FancyLamp>("FancyLamp");
        Engine::ComponentRegistry::Register<UnitView>("UnitView");
        Engine::Time::Reset();
        // Remembered so that teardown can put it back for tests outside this fixture.
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
    }

    // The pool and the models let go of their objects before the scene is cleared. The path is
    // restored last.
    void TearDown() override {
        Korvel::Pooling::Pool::Reset();
        Korvel::Model::Models::Clear();
        Engine::Scene::Active().Clear();
        Korvel::Prefabs::Reset();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    // Takes a path without its extension, as the templates are listed in the registry, and creates
    // the folders it needs.
    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = _folder / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A template whose root carries one component of `type` with the given fields (JSON object text).
    void WriteTemplate(const std::string& path, const std::string& type,
                       const std::string& fields = "{}") const {
        // The root object is named after its component type, so a copy made without a name is
        // called "LampEffect", for example.
        Write(path, R"({"$type": "Template", "root": {"name": ")" + type + R"(", "components": [{"type": ")" +
                        type + R"(", "fields": )" + fields + "}]}}");
    }

    void WritePrefabs(const std::vector<std::string>& templates) const {
        std::string list;
        for (const std::string& path : templates) {
            // The separator goes before every element but the first, so two paths give {"asset":
            // "A"}, {"asset": "B"}. The std::string makes the + a string concatenation, since two
            // character pointers cannot be added.
            list += (list.empty() ? "" : ", ") + std::string(R"({"asset": ")") + path + "\"}";
        }
        Write("Prefabs", R"({"_prefabsPaths": ["Templates"], "_prefabs": [)" + list + "]}");
    }

    // Belongs to the fixture object, which GoogleTest builds anew for each test, so files never
    // leak from one test to the next.
    Testing::TempDir _folder;
    std::string _previousAssets;
};

}  // namespace PoolingTests
