#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/Balance/HouseParam.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/ILevelFlow.h"
#include "game/Model/InputModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/SwipeType.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/HouseView.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/BaseModel.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace GameplayTesting {

// The level flow as the gameplay sees it, for tests: it builds a level from a map and its rows the
// way the game does (one house model per house view, bound, started, goals counted), advances its
// houses in its own frame as the game's level flow does (so with the house container's pass they run
// twice per frame), hands swipes to the map's path, and records how the level ended. Registered
// before the game's own models, it is the level flow the gameplay finds; the game model stays idle
// beside it.
class TestLevelFlow final : public Korvel::Model::BaseModel, public Game::Model::ILevelFlow {
  public:
    void Swipe(Game::Model::SwipeType swipeType) override;
    void EndLevel(bool complete) override;
    void LoseLevel(const Game::Model::LossCause& cause) override;
    bool IsLevelProgressCompleted() const override { return Goals > 0 && CompletedGoals >= Goals; }
    void Update(float deltaTime) override;

    // Loads map `mapId` and registers its houses with the rows of `rows`; a house without a row is
    // left without a model.
    void StartLevel(int mapId, const std::vector<Game::Balance::HouseParam>& rows);

    std::vector<Game::Model::SwipeType> Swipes;
    std::vector<bool> Ends;
    std::vector<Game::Model::LossCause::Rule> Causes;  // the rule of each loss the gameplay raised
    std::vector<std::shared_ptr<Game::Model::House::HouseModel>> Houses;
    int Goals = 0;
    int CompletedGoals = 0;
};

// A level map written as a template file: path points, junctions with their branches, houses and
// road tiles, placed on the ground (x right, z forward, y up).
class MapBuilder {
  public:
    explicit MapBuilder(int mapId);

    // A plain path point; returns its id.
    int Point(glm::vec3 position);
    // A junction (the shipped template, with its four arrows); returns its id.
    int Junction(glm::vec3 position, bool firstPoint = false);
    void Way(int junction, Game::Model::SwipeType swipe, const std::vector<int>& points);
    // A junction with only some of the shipped arrows (the others are taken out of the template copy).
    int JunctionWithArrows(glm::vec3 position, const std::vector<Game::Model::SwipeType>& arrows);
    // The map's steerable path, authored with its first stretch.
    int Path(const std::vector<int>& points);
    // A house of the shipped template; `pathId` 0 for none.
    int House(int houseId, glm::vec3 position, int pathId, int targetHouse = 0);
    int Road(glm::vec3 position, glm::vec3 size = {1.0f, 0.04f, 1.0f});

    nlohmann::ordered_json Build() const;

  private:
    nlohmann::ordered_json& Node(int id);
    int NextId() { return _nextId++; }

    int _mapId;
    int _pathId = 0;
    int _nextId = 10;
    nlohmann::ordered_json _children = nlohmann::ordered_json::array();
};

// The real game, headless, on a folder of assets made of the shipped ones with the test's own
// balance and maps laid over them. The game model starts an idle level as loading ends; the tests'
// levels are built by TestLevelFlow on maps 2 and up.
class GameplayTest : public ::testing::Test {
  public:
    ~GameplayTest() override;

  protected:
    // The map the game itself plays when loading ends; tests build their levels on other ids.
    static constexpr int kIdleMapId = 1;
    static constexpr int kIdleHouseId = 99;

    GameplayTest();

    // Balance values for this test (before loading): the shipped file with these fields replaced.
    void SetBalance(const nlohmann::ordered_json& overrides);
    void WriteMap(const MapBuilder& map, int mapId);
    // Loads the game (frames until the loader has finished).
    void Load();
    void StartLevel(int mapId, const std::vector<Game::Balance::HouseParam>& rows);

    void Step(int frames = 1) { _game->Step(frames); }
    // Steps until `done` holds, at most `maxFrames`; returns whether it held.
    template <class F>
    bool StepUntil(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }
    // A mouse drag in screen pixels, moved over four frames and released.
    void Drag(glm::vec2 from, glm::vec2 to) { _game->Drag(from, to, 4); }

    static Game::Balance::HouseParam Source(int id, int startCount, Game::Model::House::HouseType type,
                                            float spawnDelay = 0.5f);
    static Game::Balance::HouseParam Goal(int id, int maxCount, Game::Model::House::HouseType type,
                                          float timeToGenerate = 0.0f);

    std::shared_ptr<TestLevelFlow> Flow() const { return _flow; }
    std::shared_ptr<Game::Model::MapModel> Map() const;
    std::shared_ptr<Game::Model::InputModel> Input() const;
    std::shared_ptr<Game::Model::Unit::UnitContainer> Units() const;
    std::shared_ptr<Game::Model::House::HouseContainer> HousesContainer() const;
    std::shared_ptr<Game::Model::GameEffectModel> Effects() const;
    Game::View::Path::PathView& Path() const;
    // The house model of the view with this id.
    std::shared_ptr<Game::Model::House::HouseModel> House(int id) const;

  private:
    Testing::TempDir _assets;
    std::unique_ptr<Testing::Harness> _game;
    std::shared_ptr<TestLevelFlow> _flow;
    nlohmann::ordered_json _balance;
};

}  // namespace GameplayTesting
