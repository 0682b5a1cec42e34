/*
 * Generates the map of every level in the `levels` folder and checks the layout of its scenery.
 * Each file is parsed into a Level, MapTemplate turns that into JSON, and the tests read the named
 * groups under the root, rounding positions to grid tiles so they can be compared with roads and
 * houses. The folder path is relative, so the tests must run from the directory that holds it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/levelgen/LevelSource.h"
#include "app/levelgen/MapWriter.h"
#include "app/levelgen/Scenery.h"

namespace {

using Json = nlohmann::ordered_json;
using LevelGen::GridPoint;
using LevelGen::Level;

// Directory iteration has no fixed order; sorting makes the levels run in the same order each
// time.
std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator("levels")) {
        if (entry.path().extension() == ".level") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A parse error is recorded as a test failure with the parser's message, and the caller gets an
// empty optional that it must check.
std::optional<Level> Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Level> level = LevelGen::ParseLevel(file.string(), text.str(), error);
    EXPECT_TRUE(level.has_value()) << error;
    return level;
}

// Returns a reference into `map`, so the map must outlive it. A missing group fails the test but
// yields an empty array, and the caller's loop then simply runs zero times.
const Json& Group(const Json& map, const std::string& name) {
    for (const Json& child : map["root"]["children"]) {
        if (child["name"] == name) {
            return child["children"];
        }
    }
    static const Json kNone = Json::array();
    ADD_FAILURE() << "the map has no " << name;
    return kNone;
}

double Coordinate(const Json& node, const char* axis) {
    return node["transform"]["position"][axis].get<double>();
}

// Tiles are centred on whole numbers, so 2.4 belongs to tile 2 and 2.6 to tile 3.
GridPoint Spot(double x, double z) {
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(z))};
}

GridPoint Spot(const Json& node) {
    return Spot(Coordinate(node, "x"), Coordinate(node, "z"));
}

// Every shipped level's map, as the generator writes it.
class SceneryOfEveryLevel : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running. The count guards against levels
    // that go unnoticed, so it has to change when a level is added or removed.
    void SetUp() override {
        for (const auto& file : ShippedLevels()) {
            std::optional<Level> level = Read(file);
            ASSERT_TRUE(level.has_value());
            _levels.push_back(*level);
        }
        ASSERT_EQ(_levels.size(), 20u);
    }

    static std::set<GridPoint> Roads(const Json& map) {
        std::set<GridPoint> roads;
        for (const Json& road : Group(map, "Roads")) {
            roads.insert(Spot(road));
        }
        return roads;
    }

    std::vector<Level> _levels;
};

// For a house at (5, 5) the forbidden spots are x 4 to 6 and z 4 to 7; the extra row at higher z
// is its label. Larger z is further back, so a tree at (3, 2) must have no road at (2, 3), (3, 3)
// or (4, 3).
TEST_F(SceneryOfEveryLevel, DecorationKeepsOffRoadsHousesTheirLabelsAndFromInFrontOfRoads) {
    for (const Level& level : _levels) {
        SCOPED_TRACE(level.File);
        const Json map = LevelGen::MapTemplate(level);
        const std::set<GridPoint> roads = Roads(map);
        int placed = 0;
        for (const Json& thing : Group(map, "Decoration")) {
            SCOPED_TRACE(thing["name"].get<std::string>());
            const GridPoint at = Spot(thing);
            EXPECT_FALSE(roads.contains(at)) << "on a road";
            for (const auto& house : level.Houses) {
                const int dx = at.X - house.At.X;
                const int dz = at.Z - house.At.Z;
                EXPECT_FALSE(std::abs(dx) <= 1 && dz >= -1 && dz <= 2)
                    << "on house " << house.Id << " or its label";
            }
            // A tree's crown covers its neighbours' spots behind it too; a lamp post only its own.
            const int reach = thing["template"] == LevelGen::Scenery::Tree ? 1 : 0;
            // Grass hides nothing behind it: with `tall` false the loop below never runs.
            const bool tall = thing["template"] != LevelGen::Scenery::Grass;
            for (int dx = -reach; dx <= reach && tall; ++dx) {
                EXPECT_FALSE(roads.contains({at.X + dx, at.Z + 1})) << "stands in front of a road";
            }
            ++placed;
        }
        EXPECT_GT(placed, 3) << "a bare map";
    }
}

// A kerb lies on a road tile's rim, with road on its inner side and none on its outer side; every
// open side of every road tile has one, and none lies between two road tiles.
TEST_F(SceneryOfEveryLevel, KerbsLineEveryOpenSideOfTheRoadsAndNeverCrossOne) {
    // Checks each kerb tile by tile, then compares totals. The total catches an open side left
    // without a kerb, which the checks on existing kerbs cannot see.
    for (const Level& level : _levels) {
        SCOPED_TRACE(level.File);
        const Json map = LevelGen::MapTemplate(level);
        const std::set<GridPoint> roads = Roads(map);
        int openSides = 0;
        for (const GridPoint& at : roads) {
            for (const GridPoint next : {GridPoint{at.X + 1, at.Z}, GridPoint{at.X - 1, at.Z},
                                         GridPoint{at.X, at.Z + 1}, GridPoint{at.X, at.Z - 1}}) {
                // A side facing a house is not open, so it adds nothing to the expected kerbs. A
                // lone road tile with no house beside it has four open sides.
                openSides += !roads.contains(next) && level.HouseAt(next) == nullptr ? 1 : 0;
            }
        }
        int kerbSides = 0;
        for (const Json& kerb : Group(map, "Kerbs")) {
            SCOPED_TRACE(kerb["name"].get<std::string>());
            const Json& scale = kerb["transform"]["scale"];
            // A kerb runs along its longer horizontal axis, and one piece may span several tiles.
            const bool alongX = scale["x"].get<double>() > scale["z"].get<double>();
            const double length = alongX ? scale["x"].get<double>() : scale["z"].get<double>();
            const double x = Coordinate(kerb, "x");
            const double z = Coordinate(kerb, "z");
            const int tiles = static_cast<int>(std::lround(length));
            for (int i = 0; i < tiles; ++i) {
                // Offset of the i-th tile's centre from the middle of the kerb: -1, 0 and 1 for
                // length 3, or -0.5 and 0.5 for length 2.
                const double along = -length / 2 + 0.5 + i;
                const double px = alongX ? x + along : x;
                const double pz = alongX ? z : z + along;
                const GridPoint inner = Spot(px, pz);
                // Steps 0.1 outward across the rim, away from the tile's centre. A kerb at 2.45
                // rounds to inner tile 2, and 2.55 then rounds to tile 3 outside. This relies on
                // kerbs lying just inside the rim, less than 0.1 from it.
                const double outX = alongX ? px : px + (px > inner.X ? 0.1 : -0.1);
                const double outZ = alongX ? pz + (pz > inner.Z ? 0.1 : -0.1) : pz;
                EXPECT_TRUE(roads.contains(inner)) << "no road inside the kerb at " << px << ", " << pz;
                EXPECT_FALSE(roads.contains(Spot(outX, outZ)))
                    << "road beyond the kerb at " << px << ", " << pz;
            }
            kerbSides += tiles;
        }
        EXPECT_EQ(kerbSides, openSides);
    }
}

// Only the first layer has to reach under everything; the height check applies to all layers.
TEST_F(SceneryOfEveryLevel, TheGroundLiesUnderEveryRoadAndHouseAndBelowTheRoads) {
    for (const Level& level : _levels) {
        SCOPED_TRACE(level.File);
        const Json map = LevelGen::MapTemplate(level);
        const Json& layers = Group(map, "Ground");
        ASSERT_FALSE(layers.empty());
        const Json& field = layers[0];
        const double halfX = field["transform"]["scale"]["x"].get<double>() / 2;
        const double halfZ = field["transform"]["scale"]["z"].get<double>() / 2;
        const double x = Coordinate(field, "x");
        const double z = Coordinate(field, "z");
        const std::set<GridPoint> roads = Roads(map);
        std::vector<GridPoint> covered(roads.begin(), roads.end());
        for (const auto& house : level.Houses) {
            covered.push_back(house.At);
        }
        for (const GridPoint& at : covered) {
            // The 0.5 is half a tile, so the whole tile must fit and not just its centre. With the
            // field centred at 2 and 11 wide, tile 7 gives 5 + 0.5 = 5.5 and just fits.
            EXPECT_LE(std::abs(at.X - x) + 0.5, halfX) << at.X << ", " << at.Z;
            EXPECT_LE(std::abs(at.Z - z) + 0.5, halfZ) << at.X << ", " << at.Z;
        }
        for (const Json& layer : layers) {
            EXPECT_LT(Coordinate(layer, "y"), 0.0) << "the ground paints over a road";
        }
    }
}

}  // namespace
