/*
 * Turns one checked level into two JSON values: the template of its map and its row of houses.
 * MapTemplate runs a Builder that numbers the points before anything else, so the path and the
 * junctions can refer to them by id. One set of road tiles feeds both the road nodes and the
 * scenery. The level must have passed ParseLevel, since names are looked up here with no fallback.
 * Keys keep their insertion order and main compares files as text, so reordering keys or NextId
 * calls changes the generated maps.
 */
#include "MapWriter.h"

#include <fmt/core.h>

#include <map>
#include <set>

#include "Scenery.h"

namespace LevelGen {

namespace {

using Json = nlohmann::ordered_json;

Json Position(double x, double y, double z) {
    return Json{{"x", x}, {"y", y}, {"z", z}};
}

Json Position(GridPoint at) {
    return Position(static_cast<double>(at.X) * kTileSize, 0.0, static_cast<double>(at.Z) * kTileSize);
}

Json Ref(int id) {
    return Json{{"ref", id}};
}

// Ids count up from 1 in the order of the NextId calls: points, root, path, houses. With 5 points,
// those take 1 to 5, the root is 6, the path 7 and the first house 8.
class Builder {
  public:
    explicit Builder(const Level& level) : _level(level) {
        for (const Point& point : level.Points) {
            _pointIds[point.Name] = NextId();
        }
    }

    Json Build() {
        const int root = NextId();
        const int path = NextId();
        Json map = {{"name", fmt::format("loc-{}", _level.Number)}, {"id", root}};
        map["components"] = Json::array(
            {Json{{"type", "MapView"}, {"fields", {{"_id", _level.Number}, {"_path", Ref(path)}}}}});
        // Scenery keeps a reference to this set, so the set must outlive it.
        const std::set<GridPoint> roads = RoadTiles();
        const Scenery scenery(_level, roads);
        Json pathElements = Json::array();
        for (const std::string& name : _level.Path) {
            pathElements.push_back(Ref(_pointIds.at(name)));
        }
        map["children"] = Json::array({
            Json{{"name", "Path"},
                 {"id", path},
                 {"components",
                  Json::array({Json{{"type", "PathView"}, {"fields", {{"PathElements", pathElements}}}}})}},
            Json{{"name", "Points"}, {"children", Points()}},
            Json{{"name", "Houses"}, {"children", Houses(path)}},
            Json{{"name", "Roads"}, {"children", Roads(roads)}},
            Json{{"name", "Kerbs"}, {"children", scenery.Kerbs()}},
            Json{{"name", "Ground"}, {"children", scenery.GroundLayers()}},
            Json{{"name", "Decoration"}, {"children", scenery.Decoration()}},
        });
        return Json{{"$type", "Template"}, {"root", map}};
    }

  private:
    int NextId() { return ++_lastId; }

    Json Points() {
        Json points = Json::array();
        for (const Point& point : _level.Points) {
            Json node = {{"name", point.Name},
                         {"id", _pointIds.at(point.Name)},
                         {"transform", {{"position", Position(point.At)}}}};
            if (point.Junction) {
                Junction(point, node);
            }
            points.push_back(std::move(node));
        }
        return points;
    }

    // A junction is the junction template (a plate and an arrow for each direction) with its ways.
    void Junction(const Point& point, Json& node) {
        Json ways = Json::array();
        for (const Way& way : _level.Ways) {
            if (way.From != point.Name) {
                continue;
            }
            Json points = Json::array();
            for (const std::string& name : way.Points) {
                points.push_back(Ref(_pointIds.at(name)));
            }
            ways.push_back(Json{{"PathPoints", points}, {"SwipeType", static_cast<int>(way.Direction)}});
        }
        // The template key goes in first and the node's own keys after it, the same order as in
        // Houses and Roads.
        Json junction = {{"template", MapTemplates::Junction}};
        junction.insert(node.begin(), node.end());
        Json fields = {{"_ways", ways}, {"_firstPoint", point.Tutorial}};
        // 0 is a real hint, forward, so only a negative value leaves the field out.
        if (point.Hint >= 0) {
            fields["_hint"] = point.Hint;
        }
        junction["components"] = Json::array({Json{{"type", "PathPoint"}, {"fields", fields}}});
        node = std::move(junction);
    }

    Json Houses(int path) {
        Json houses = Json::array();
        for (const House& house : _level.Houses) {
            // This _id is the level's own house number; the id below numbers the node within the
            // map.
            Json fields = {{"_id", house.Id}, {"_path", Ref(path)}};
            houses.push_back(
                Json{{"template", MapTemplates::House},
                     {"name", fmt::format("House {}", house.Id)},
                     {"id", NextId()},
                     {"transform", {{"position", Position(house.At)}}},
                     {"components", Json::array({Json{{"type", "HouseView"}, {"fields", fields}}})}});
        }
        return houses;
    }

    // Every grid spot that a stretch of the path or of a way crosses, but not the houses themselves.
    std::set<GridPoint> RoadTiles() const {
        std::set<GridPoint> tiles;
        // Walks one stretch a tile at a time, both ends included: from (0, 0) to (3, 0) the step
        // is (1, 0) and the spots are x = 0, 1, 2 and 3. The loop stops only on exactly b, so a
        // stretch must run along the grid. Two equal points give one spot.
        auto lay = [&](const std::string& from, const std::string& to) {
            const GridPoint a = _level.FindPoint(from)->At;
            const GridPoint b = _level.FindPoint(to)->At;
            const GridPoint step = {b.X > a.X ? 1 : (b.X < a.X ? -1 : 0),
                                    b.Z > a.Z ? 1 : (b.Z < a.Z ? -1 : 0)};
            for (GridPoint at = a;; at = {at.X + step.X, at.Z + step.Z}) {
                if (_level.HouseAt(at) == nullptr) {
                    tiles.insert(at);
                }
                if (at == b) {
                    break;
                }
            }
        };
        for (std::size_t i = 1; i < _level.Path.size(); ++i) {
            lay(_level.Path[i - 1], _level.Path[i]);
        }
        for (const Way& way : _level.Ways) {
            // A way's points leave out its junction, so the walk starts there to cover the first
            // stretch too.
            std::string previous = way.From;
            for (const std::string& point : way.Points) {
                lay(previous, point);
                previous = point;
            }
        }
        return tiles;
    }

    // One road tile under every spot of `tiles`.
    static Json Roads(const std::set<GridPoint>& tiles) {
        Json roads = Json::array();
        for (const GridPoint& at : tiles) {
            roads.push_back(Json{{"template", MapTemplates::Road},
                                 {"name", fmt::format("Road {} {}", at.X, at.Z)},
                                 {"transform", {{"position", Position(at)}}}});
        }
        return roads;
    }

    const Level& _level;
    std::map<std::string, int> _pointIds;
    int _lastId = 0;
};

}  // namespace

Json MapTemplate(const Level& level) {
    return Builder(level).Build();
}

// Sources and goals fill the same row differently. A source with 10 units gives MaxCount 10,
// StartCount 10 and TargeCount 0; a goal with Max 8 and Start 2 gives MaxCount 8, StartCount 0 and
// TargeCount 2.
Json HouseRows(const Level& level) {
    Json houses = Json::array();
    for (const House& house : level.Houses) {
        houses.push_back(Json{{"Id", house.Id},
                              {"ActiveOnStart", house.Source},
                              {"TargetHouse", !house.Source},
                              {"TimeToGenerate", house.Generate},
                              {"SpawnDelay", house.Source ? house.Every : 0.5},
                              {"TargeCount", house.Source ? 0 : house.Start},
                              {"MaxCount", house.Source ? house.Units : house.Max},
                              {"StartCount", house.Source ? house.Units : 0},
                              {"HouseType", static_cast<int>(house.Kind)}});
    }
    // GameHousesText takes only the houses list from this and writes LevelID and TimeToLose
    // itself, so changing those two here leaves GameHouses.json as it was.
    return Json{{"LevelID", level.Number}, {"TimeToLose", 0.0}, {"houses", houses}};
}

}  // namespace LevelGen
