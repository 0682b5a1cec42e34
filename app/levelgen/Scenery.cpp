#include "Scenery.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "MapWriter.h"

namespace LevelGen {

namespace {

using Json = nlohmann::ordered_json;

constexpr double kKerbInset = 0.46;  // a kerb's middle from its tile's middle: on the tile's rim
constexpr double kKerbWidth = 0.08;
constexpr double kKerbHeight = 0.08;
constexpr double kGroundY = -0.1;  // below the road tiles, which lie at 0
constexpr double kGroundThickness = 0.02;
// The steps from the playfield down to the night: each a band this many tiles wide, in its
// material, lying a little lower than the one inside it.
constexpr double kStepWidth = 0.6;
constexpr std::array<const char*, 2> kSteps = {"Materials/GroundEdge", "Materials/GroundEdgeOuter"};

Json Vec(double x, double y, double z) {
    return Json{{"x", x}, {"y", y}, {"z", z}};
}

// Rounded so the map's text stays short and the same on every machine.
double Round(double value) {
    return static_cast<double>(static_cast<long long>(value * 1000.0 + (value < 0 ? -0.5 : 0.5))) / 1000.0;
}

Json Placed(const char* templateName, const std::string& name, Json position, Json scale = nullptr,
            double turn = 0.0) {
    Json transform = {{"position", std::move(position)}};
    if (turn != 0.0) {
        transform["euler"] = Vec(0, turn, 0);
    }
    if (!scale.is_null()) {
        transform["scale"] = std::move(scale);
    }
    return Json{{"template", templateName}, {"name", name}, {"transform", transform}};
}

// A flat slab from (x0, z0) to (x1, z1) in scene units.
Json Slab(const std::string& name, double x0, double z0, double x1, double z1, double y,
          const char* material) {
    Json slab = Placed(Scenery::Ground, name, Vec(Round((x0 + x1) / 2), y, Round((z0 + z1) / 2)),
                       Vec(Round(x1 - x0), kGroundThickness, Round(z1 - z0)));
    if (material != nullptr) {
        slab["components"] =
            Json::array({Json{{"type", "MeshRenderer"},
                              {"fields", {{"_materials", Json::array({Json{{"asset", material}}})}}}}});
    }
    return slab;
}

}  // namespace

Scenery::Scenery(const Level& level, const std::set<GridPoint>& roads) : _level(level), _roads(roads) {
    bool first = true;
    auto include = [&](GridPoint at) {
        _low = first ? at : GridPoint{std::min(_low.X, at.X), std::min(_low.Z, at.Z)};
        _high = first ? at : GridPoint{std::max(_high.X, at.X), std::max(_high.Z, at.Z)};
        first = false;
    };
    for (const GridPoint& road : roads) {
        include(road);
    }
    for (const House& house : level.Houses) {
        include(house.At);
    }
    _low = {_low.X - kMargin, _low.Z - kMargin};
    _high = {_high.X + kMargin, _high.Z + kMargin};
}

bool Scenery::NearHouse(GridPoint at) const {
    return std::any_of(_level.Houses.begin(), _level.Houses.end(), [at](const House& house) {
        const int dx = at.X - house.At.X;
        const int dz = at.Z - house.At.Z;
        // The label stands above the house, so it covers the ground up the screen from it.
        return dx >= -1 && dx <= 1 && dz >= -1 && dz <= 2;
    });
}

bool Scenery::IsPoint(GridPoint at) const {
    return std::any_of(_level.Points.begin(), _level.Points.end(),
                       [at](const Point& point) { return point.At == at; });
}

bool Scenery::HidesSomething(GridPoint at, int reach) const {
    // The camera looks up the screen (+z) from below: what stands on a spot covers the spots behind.
    for (int dx = -reach; dx <= reach; ++dx) {
        const GridPoint behind = {at.X + dx, at.Z + 1};
        if (IsRoad(behind) || _level.HouseAt(behind) != nullptr) {
            return true;
        }
    }
    return false;
}

bool Scenery::BesideRoad(GridPoint at) const {
    return IsRoad({at.X - 1, at.Z}) || IsRoad({at.X + 1, at.Z}) || IsRoad({at.X, at.Z - 1});
}

unsigned Scenery::Dice(GridPoint at, unsigned salt) const {
    // A small integer hash (xorshift-multiply): well mixed, and the same on every platform.
    unsigned h = static_cast<unsigned>(_level.Number) * 0x9E3779B1u ^
                 static_cast<unsigned>(at.X) * 0x85EBCA77u ^ static_cast<unsigned>(at.Z) * 0xC2B2AE3Du ^
                 salt * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

Json Scenery::Kerbs() const {
    // Open sides of road tiles, gathered by the line they lie on so each straight run is one kerb.
    std::map<std::array<int, 3>, std::vector<int>> runs;  // {across x?, line, side} -> tiles along it
    for (const GridPoint& at : _roads) {
        const std::array<std::array<int, 3>, 4> sides = {{{1, 0, -1}, {1, 0, 1}, {0, -1, 0}, {0, 1, 0}}};
        for (const auto& [alongX, dx, dz] : sides) {
            const GridPoint next = {at.X + dx, at.Z + dz};
            if (IsRoad(next) || _level.HouseAt(next) != nullptr) {
                continue;
            }
            if (alongX == 1) {
                runs[{1, at.Z, dz}].push_back(at.X);
            } else {
                runs[{0, at.X, dx}].push_back(at.Z);
            }
        }
    }
    Json kerbs = Json::array();
    for (auto& [key, tiles] : runs) {
        const auto [alongX, line, side] = key;
        std::sort(tiles.begin(), tiles.end());
        for (std::size_t start = 0; start < tiles.size();) {
            std::size_t end = start;
            while (end + 1 < tiles.size() && tiles[end + 1] == tiles[end] + 1) {
                ++end;
            }
            const double middle = (tiles[start] + tiles[end]) / 2.0 * kTileSize;
            const double length = static_cast<double>(tiles[end] - tiles[start] + 1) * kTileSize;
            const double offset = static_cast<double>(line) * kTileSize + side * kKerbInset * kTileSize;
            const std::string name =
                fmt::format("Kerb {} {} {}", alongX == 1 ? "x" : "z", line, tiles[start]);
            kerbs.push_back(alongX == 1
                                ? Placed(Kerb, name, Vec(Round(middle), kKerbHeight / 2, Round(offset)),
                                         Vec(Round(length), kKerbHeight, kKerbWidth))
                                : Placed(Kerb, name, Vec(Round(offset), kKerbHeight / 2, Round(middle)),
                                         Vec(kKerbWidth, kKerbHeight, Round(length))));
            start = end + 1;
        }
    }
    return kerbs;
}

Json Scenery::GroundLayers() const {
    // The playfield to the outer edges of its corner tiles, then each step as a frame of four bands
    // around what is inside it, so no spot of ground is painted twice.
    double x0 = (_low.X - 0.5) * kTileSize;
    double z0 = (_low.Z - 0.5) * kTileSize;
    double x1 = (_high.X + 0.5) * kTileSize;
    double z1 = (_high.Z + 0.5) * kTileSize;
    Json layers = Json::array({Slab("Playfield", x0, z0, x1, z1, kGroundY, nullptr)});
    double y = kGroundY;
    for (std::size_t step = 0; step < kSteps.size(); ++step) {
        const double w = kStepWidth * kTileSize;
        y -= 0.01;
        const char* material = kSteps[step];
        const std::string name = fmt::format("Edge {}", step + 1);
        layers.push_back(Slab(name + " below", x0 - w, z0 - w, x1 + w, z0, y, material));
        layers.push_back(Slab(name + " above", x0 - w, z1, x1 + w, z1 + w, y, material));
        layers.push_back(Slab(name + " left", x0 - w, z0, x0, z1, y, material));
        layers.push_back(Slab(name + " right", x1, z0, x1 + w, z1, y, material));
        x0 -= w;
        z0 -= w;
        x1 += w;
        z1 += w;
    }
    return layers;
}

Json Scenery::Decoration() const {
    // Sparse on purpose: every piece is copied with the map, and a few read as a town's green.
    Json decoration = Json::array();
    for (int z = _low.Z; z <= _high.Z; ++z) {
        for (int x = _low.X; x <= _high.X; ++x) {
            const GridPoint at = {x, z};
            if (IsRoad(at) || NearHouse(at) || IsPoint(at)) {
                continue;
            }
            const unsigned roll = Dice(at, 1) % 100;
            const double jitterX = static_cast<double>(Dice(at, 2) % 41) / 100.0 - 0.2;
            const double jitterZ = static_cast<double>(Dice(at, 3) % 41) / 100.0 - 0.2;
            const double turn = static_cast<double>(Dice(at, 4) % 24) * 15.0;
            // A tree's crown is as wide as its spot; a lamp post is thin enough to stand at a corner.
            const bool treeFits = !HidesSomething(at, 1);
            const bool postFits = !HidesSomething(at, 0);
            const Json where = Vec(Round(x * kTileSize + jitterX), 0, Round(z * kTileSize + jitterZ));
            if (postFits && BesideRoad(at) && roll < 14) {
                // Lamp posts keep to the road's side, upright and square to the grid.
                decoration.push_back(Placed(LampPost, fmt::format("Lamp post {} {}", x, z),
                                            Vec(x * kTileSize + (IsRoad({x - 1, z}) ? -0.38 : 0.38), 0,
                                                Round(z * kTileSize + jitterZ)),
                                            nullptr));
            } else if (treeFits && !BesideRoad(at) && roll < 16) {
                decoration.push_back(Placed(Tree, fmt::format("Tree {} {}", x, z), where, nullptr, turn));
            } else if (roll >= 60 && roll < 68) {
                decoration.push_back(Placed(Grass, fmt::format("Grass {} {}", x, z), where, nullptr, turn));
            }
        }
    }
    return decoration;
}

}  // namespace LevelGen
