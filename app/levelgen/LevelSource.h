#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace LevelGen {

// A spot on the ground in tiles: x to the right of the screen, z up the screen.
struct GridPoint {
    int X = 0;
    int Z = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the 0 of a defaulted <=>.
    auto operator<=>(const GridPoint&) const = default;
};

enum class HouseKind { None = 0, Simple = 1, Energy = 2, Environment = 3 };
// Swipe directions with the game's numbers: forward is up the screen.
enum class Swipe { Forward = 0, Right = 1, Left = 2, Back = 3 };

struct House {
    int Id = 0;
    HouseKind Kind = HouseKind::None;
    bool Source = false;
    GridPoint At;
    int Units = 0;          // a source: how many units it sends
    double Every = 0.5;     // a source: seconds between two units
    int Max = 0;            // a goal: the count at which it is complete
    int Start = 0;          // a goal: the count it starts with
    double Generate = 0.0;  // seconds between the house's own one-unit gains; 0: none
    int Line = 0;
};

struct Point {
    std::string Name;
    GridPoint At;
    bool Junction = false;
    bool Tutorial = false;  // the junction shows the tutorial hand
    int Line = 0;
    // The swipe the tutorial hand drags out at the junction (0 forward, 1 right, 2 left, 3 back);
    // -1 for none.
    int Hint = -1;
};

// A branch out of a junction: the points it appends to the path, and the swipe that chooses it
// (the direction of its first step).
struct Way {
    std::string From;
    std::vector<std::string> Points;
    Swipe Direction = Swipe::Forward;
    int Line = 0;
};

// One level as its designer writes it (see levels/README in the hand-back notes for the format),
// checked: every name resolves, every stretch runs along the grid, every junction has branches in
// distinct directions.
struct Level {
    std::string File;
    int Number = 0;
    std::vector<House> Houses;
    std::vector<Point> Points;  // houses' own points ("h<id>") first, then the written ones
    std::vector<std::string> Path;
    std::vector<Way> Ways;

    const Point* FindPoint(const std::string& name) const;
    const House* HouseAt(GridPoint at) const;
};

// A level source is a page of text; anything this large is not one, and is refused unread.
constexpr std::size_t kMaxLevelSourceBytes = std::size_t{1} << 20;

// Reads and checks a level source. On failure returns nothing and sets `error` to one line naming
// the file, the line and the element.
std::optional<Level> ParseLevel(const std::string& file, const std::string& text, std::string& error);

}  // namespace LevelGen
