/*
 * Test fixture that runs the real game on a temporary asset folder and lets each test play a level
 * it builds in code. MapBuilder collects scene nodes as JSON, WriteMap saves them as a map file,
 * and StartLevel has TestLevelFlow load that map and pair its house views with balance rows by id.
 * The order matters: SetBalance has to come before Load, which writes the balance file, and
 * StartLevel comes after Load, which clears away the idle level. From then on the flow's public
 * lists and counters record what the gameplay did.
 */
#include "tests/game/gameplay/GameplayFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "game/MainGame.h"
#include "game/Model/GameEffectModel.h"
#include "game/Model/House/HouseContainer.h"
#include "game/Model/InputModel.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/Unit/UnitContainer.h"
#include "game/View/HouseView.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"

namespace GameplayTesting {

using Game::Model::SwipeType;
using Game::Model::House::HouseType;
using Json = nlohmann::ordered_json;
using Korvel::Model::Models;
namespace fs = std::filesystem;

namespace {

Json Vec(glm::vec3 v) {
    return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
}
Json Ref(int id) {
    return Json{{"ref", id}};
}
// Maps a swipe to the template of its arrow; a value outside the four cases falls out of the
// switch and gives an empty path.
const char* ArrowTemplate(SwipeType swipe) {
    switch (swipe) {
        case SwipeType::Forward:
            return "Templates/ArrowForward";
        case SwipeType::Right:
            return "Templates/ArrowRight";
        case SwipeType::Left:
            return "Templates/ArrowLeft";
        case SwipeType::Back:
            return "Templates/ArrowBack";
    }
    return "";
}

// Creates the parent folder first, because Maps is not linked into the temporary folder and an
// output stream does not create directories. An existing file is overwritten.
void WriteFile(const fs::path& file, const Json& json) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << json.dump(2);
}

}  // namespace

// --- TestLevelFlow

void TestLevelFlow::Swipe(SwipeType swipeType) {
    // Recorded before the map is looked up, so a swipe shows in Swipes even when there is no map,
    // view or path to take it.
    Swipes.push_back(swipeType);
    const auto map = Models::Get<Game::Model::MapModel>();
    if (map != nullptr && map->View() != nullptr && map->View()->Path() != nullptr) {
        map->View()->Path()->TakeSwipe(swipeType);
    }
}

void TestLevelFlow::Update(float deltaTime) {
    // By index: a house may end the level, which never changes this list in the same frame.
    for (std::size_t i = 0; i < Houses.size(); ++i) {
        Houses[i]->Update(deltaTime);
    }
    BaseModel::Update(deltaTime);
}

// Appends one entry per call, so a test that compares Ends with a single-element list also checks
// that the level ended exactly once.
void TestLevelFlow::EndLevel(bool complete) {
    Ends.push_back(complete);
    if (const auto input = Models::Get<Game::Model::InputModel>()) {
        input->SetGameState(Game::Model::GameState::WindowOpened);
    }
}

void TestLevelFlow::LoseLevel(const Game::Model::LossCause& cause) {
    // The rule is stored and then the loss goes through EndLevel, so a loss raised here adds one
    // entry to Causes and one false to Ends.
    Causes.push_back(cause.BrokenRule);
    EndLevel(false);
}

// Walks the views of the loaded map rather than the rows, so a row whose id matches no view is
// silently ignored. Goals, CompletedGoals and Houses are not reset here: a second call on the same
// flow would add to the first level's counts.
void TestLevelFlow::StartLevel(int mapId, const std::vector<Game::Balance::HouseParam>& rows) {
    const auto map = Models::Get<Game::Model::MapModel>();
    const auto houses = Models::Get<Game::Model::House::HouseContainer>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(houses, nullptr);
    map->InitView(mapId);
    ASSERT_NE(map->View(), nullptr) << "map " << mapId << " must load";
    for (Game::View::HouseView* view : map->View()->FindHouses()) {
        const Game::Balance::HouseParam* row = nullptr;
        // There is no early exit, so if two rows share an id the later one is used.
        for (const auto& candidate : rows) {
            if (candidate.Id == view->Id()) {
                row = &candidate;
            }
        }
        if (row == nullptr) {
            continue;  // a house the test leaves without a model: it counts nothing
        }
        auto house = houses->CreateHouse(*row);
        // Houses active on start are sources; the others count as goals that must complete before
        // the level is won.
        if (!row->ActiveOnStart) {
            ++Goals;
            // Subscribed before Init and Start, so a completion raised during either of them is
            // still counted.
            house->Complete.Subscribe([this](Game::Model::House::HouseModel&) {
                ++CompletedGoals;
                // Equality rather than at-least makes the win fire on the completion that reaches
                // the total. With three goals, the first two only raise the counter and the third
                // ends the level.
                if (CompletedGoals == Goals) {
                    EndLevel(true);
                }
            });
        }
        house->Init();
        house->SetView(view);
        house->Start();
        Houses.push_back(house);
    }
    // Play is set last, once the houses have been bound and started.
    if (const auto input = Models::Get<Game::Model::InputModel>()) {
        input->SetGameState(Game::Model::GameState::Play);
    }
}

// --- MapBuilder

MapBuilder::MapBuilder(int mapId) : _mapId(mapId) {}

// Finds a child by its template id with a linear search. The reference points into _children, so
// use it before the next node is added: growing the array can move its elements.
Json& MapBuilder::Node(int id) {
    for (Json& child : _children) {
        if (child["id"] == id) {
            return child;
        }
    }
    ADD_FAILURE() << "no node " << id;
    return _children[0];
}

int MapBuilder::Point(glm::vec3 position) {
    const int id = NextId();
    _children.push_back(
        {{"name", "Point " + std::to_string(id)}, {"id", id}, {"transform", {{"position", Vec(position)}}}});
    return id;
}

// Builds the junction with all four arrows, then patches _firstPoint in the stored node, because
// JunctionWithArrows writes it as false.
int MapBuilder::Junction(glm::vec3 position, bool firstPoint) {
    const int id = JunctionWithArrows(
        position, {SwipeType::Forward, SwipeType::Right, SwipeType::Left, SwipeType::Back});
    Node(id)["components"][0]["fields"]["_firstPoint"] = firstPoint;
    return id;
}

// The PathPoint component has to stay first in the components array: Way and Junction reach its
// fields through index 0.
int MapBuilder::JunctionWithArrows(glm::vec3 position, const std::vector<SwipeType>& arrows) {
    const int id = NextId();
    Json arrowNodes = Json::array();
    for (SwipeType swipe : arrows) {
        arrowNodes.push_back({{"template", ArrowTemplate(swipe)}});
    }
    _children.push_back(
        {{"name", "Junction " + std::to_string(id)},
         {"id", id},
         {"transform", {{"position", Vec(position)}}},
         {"components", Json::array({{{"type", "PathPoint"},
                                      {"fields", {{"_ways", Json::array()}, {"_firstPoint", false}}}}})},
         {"children", Json::array({{{"name", "Arrows"}, {"children", arrowNodes}}})}});
    return id;
}

// Appends a branch to a junction that already exists. Points are stored as references by node id,
// and the swipe as its integer value, so the numbering of SwipeType is part of the map format.
void MapBuilder::Way(int junction, SwipeType swipe, const std::vector<int>& points) {
    Json refs = Json::array();
    for (int point : points) {
        refs.push_back(Ref(point));
    }
    Node(junction)["components"][0]["fields"]["_ways"].push_back(
        {{"PathPoints", refs}, {"SwipeType", static_cast<int>(swipe)}});
}

int MapBuilder::Path(const std::vector<int>& points) {
    // Remembered so that Build can point the MapView at this path; after a second call the map
    // would use the later one.
    _pathId = NextId();
    Json refs = Json::array();
    for (int point : points) {
        refs.push_back(Ref(point));
    }
    _children.push_back(
        {{"name", "Path"},
         {"id", _pathId},
         {"components", Json::array({{{"type", "PathView"}, {"fields", {{"PathElements", refs}}}}})}});
    return _pathId;
}

// Returns the node id, which differs from houseId: targetHouse expects the former, while balance
// rows and the fixture's House lookup use the latter. Zero for pathId or targetHouse writes null,
// which is unambiguous because generated ids start at 10.
int MapBuilder::House(int houseId, glm::vec3 position, int pathId, int targetHouse) {
    const int id = NextId();
    Json fields = {{"_id", houseId},
                   {"_path", pathId != 0 ? Ref(pathId) : Json(nullptr)},
                   {"_targetHouse", targetHouse != 0 ? Ref(targetHouse) : Json(nullptr)}};
    _children.push_back({{"template", "Templates/House"},
                         {"name", "House " + std::to_string(houseId)},
                         {"id", id},
                         {"transform", {{"position", Vec(position)}}},
                         {"components", Json::array({{{"type", "HouseView"}, {"fields", fields}}})}});
    return id;
}

int MapBuilder::Road(glm::vec3 position, glm::vec3 size) {
    const int id = NextId();
    _children.push_back({{"template", "Templates/Road"},
                         {"name", "Road " + std::to_string(id)},
                         {"id", id},
                         {"transform", {{"position", Vec(position)}, {"scale", Vec(size)}}}});
    return id;
}

// Assembles a fresh document on each call without changing the builder. The root takes id 1, below
// the generated ids, so the two cannot collide.
Json MapBuilder::Build() const {
    return {{"$type", "Template"},
            {"root",
             {{"name", "Map"},
              {"id", 1},
              {"components",
               Json::array({{{"type", "MapView"},
                             {"fields",
                              {{"_id", _mapId}, {"_path", _pathId != 0 ? Ref(_pathId) : Json(nullptr)}}}}})},
              {"children", _children}}}};
}

// --- GameplayTest

GameplayTest::GameplayTest() : _game(std::make_unique<Testing::Harness>()) {
    // Read before SetAssetsPath redirects it below; from then on the same call would name the
    // temporary folder.
    const fs::path shipped = Engine::Application::AssetsPath();
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        // These three are written by the fixture itself. If they were linked, writing them would
        // follow the link and overwrite the shipped assets.
        if (name != "Maps" && name != "GameHouses.json" && name != "GameBalance.json") {
            fs::create_symlink(entry.path(), _assets / name);
        }
    }
    std::ifstream balance(shipped / "GameBalance.json");
    _balance = Json::parse(balance);
    // The game's own level flow starts the saved level (1) when loading ends: an idle map whose one
    // goal nothing reaches, so that level neither ends nor gets in the way.
    MapBuilder idle(kIdleMapId);
    idle.Path({idle.Point({0, 0, -20})});
    idle.House(kIdleHouseId, {0, 0, -30}, 0);
    WriteMap(idle, kIdleMapId);
    // A million units is far beyond what the idle level can deliver, as it has no source house.
    Game::Balance::HouseParam idleGoal = Goal(kIdleHouseId, 1000000, HouseType::None);
    Json idleRow = {{"Id", idleGoal.Id}, {"MaxCount", idleGoal.MaxCount}};
    WriteFile(_assets / "GameHouses.json",
              Json{{"$type", "GameHouses"},
                   {"Levels", Json::array({{{"LevelID", 1}, {"houses", Json::array({idleRow})}}})}});
    // The switch comes after the links and the idle level are in place, and before Load steps the
    // first frames, so loading reads the temporary folder.
    Engine::Application::SetAssetsPath(_assets.Path().string());
    _flow = Models::Add<TestLevelFlow>();
}

GameplayTest::~GameplayTest() {
    // Shuts the game down while the flow is still held and the asset folder still exists; by
    // member order alone, _flow would be released first.
    _game.reset();
}

// Replaces whole top-level fields without merging nested objects. Values set after Load do not
// reach the file the game has read.
void GameplayTest::SetBalance(const Json& overrides) {
    for (const auto& [key, value] : overrides.items()) {
        _balance[key] = value;
    }
}

// The file name comes from mapId, while the id inside the map comes from the builder's
// constructor, so pass the same number to both.
void GameplayTest::WriteMap(const MapBuilder& map, int mapId) {
    WriteFile(_assets / "Maps" / ("loc-" + std::to_string(mapId) + ".json"), map.Build());
}

// A failed ASSERT returns from this function only; the calling test carries on unless it checks
// for fatal failures itself.
void GameplayTest::Load() {
    WriteFile(_assets / "GameBalance.json", _balance);
    ASSERT_TRUE(StepUntil(
        [this] {
            // The loader may not exist in the first frames, so a null one counts as not finished
            // yet.
            const auto& loader = _game->Main().Loader();
            return loader != nullptr && loader->State() == Game::Model::LoaderState::Finished;
        },
        60))
        << "loading must finish";
    // The game's own level flow has started the idle level; it goes before the test builds its own.
    ASSERT_NE(Map()->View(), nullptr);
    EXPECT_EQ(Map()->View()->Id(), kIdleMapId);
    // The idle map and its house models are both removed, and one frame runs so the game settles
    // before StartLevel creates new ones.
    Map()->Destroy();
    HousesContainer()->CleatAll();
    Step();
}

void GameplayTest::StartLevel(int mapId, const std::vector<Game::Balance::HouseParam>& rows) {
    _flow->StartLevel(mapId, rows);
}

// MaxCount equals the start count, so a source of 3 that has sent everything shows 0/3 on its
// label. ActiveOnStart keeps StartLevel from counting it as a goal.
Game::Balance::HouseParam GameplayTest::Source(int id, int startCount, HouseType type, float spawnDelay) {
    Game::Balance::HouseParam row;
    row.Id = id;
    row.ActiveOnStart = true;
    row.SpawnDelay = spawnDelay;
    row.StartCount = startCount;
    row.MaxCount = startCount;
    row.HouseType = type;
    return row;
}

// Leaves ActiveOnStart at its default, and StartLevel counts the house as a goal when that is
// false.
Game::Balance::HouseParam GameplayTest::Goal(int id, int maxCount, HouseType type, float timeToGenerate) {
    Game::Balance::HouseParam row;
    row.Id = id;
    row.MaxCount = maxCount;
    row.TimeToGenerate = timeToGenerate;
    row.HouseType = type;
    return row;
}

std::shared_ptr<Game::Model::MapModel> GameplayTest::Map() const {
    return Models::Get<Game::Model::MapModel>();
}
std::shared_ptr<Game::Model::InputModel> GameplayTest::Input() const {
    return Models::Get<Game::Model::InputModel>();
}
std::shared_ptr<Game::Model::Unit::UnitContainer> GameplayTest::Units() const {
    return Models::Get<Game::Model::Unit::UnitContainer>();
}
std::shared_ptr<Game::Model::House::HouseContainer> GameplayTest::HousesContainer() const {
    return Models::Get<Game::Model::House::HouseContainer>();
}
std::shared_ptr<Game::Model::GameEffectModel> GameplayTest::Effects() const {
    return Models::Get<Game::Model::GameEffectModel>();
}

// Dereferences the map, its view and its path unchecked, so call it only after StartLevel on a map
// that was given a path.
Game::View::Path::PathView& GameplayTest::Path() const {
    return *Map()->View()->Path();
}

// Searches by balance row id among the houses StartLevel gave a model. A house left without a row
// is reported as a test failure and comes back null.
std::shared_ptr<Game::Model::House::HouseModel> GameplayTest::House(int id) const {
    for (const auto& house : _flow->Houses) {
        if (house->HouseParam().Id == id) {
            return house;
        }
    }
    ADD_FAILURE() << "no house " << id;
    return nullptr;
}

}  // namespace GameplayTesting
