/*
 * Reads a level's text into a Level and refuses one that breaks the rules. ParseLevel cuts
 * comments, splits each line into words and passes them to Parser::Statement, which adds houses,
 * points, the path and ways to the Level it shares with ParseLevel. Parser::Finish then makes the
 * checks that need the whole level, so a path or way may name points defined further down, and
 * works out each way's direction. The first failure ends the parse, with a message that names the
 * file and, where one is to blame, the line.
 */
#include "LevelSource.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

namespace LevelGen {

namespace {

// Coordinates stay on a map that fits the phone's screen with room to spare.
constexpr int kMaxCoordinate = 50;
// Upper bound for a house's units, max and start.
constexpr int kMaxCount = 10000;

// Feeds on one statement at a time: call Statement for each line that has words, then Finish once.
// After either returns false, Error() holds the reason and the level is left half filled, so it
// must be dropped. The file name and the level are held by reference and must outlive the parser.
class Parser {
  public:
    Parser(const std::string& file, Level& level) : _file(file), _level(level) {}

    // `words` must not be empty: the first word is read unchecked as the keyword.
    bool Statement(int line, const std::vector<std::string>& words);
    bool Finish();
    const std::string& Error() const { return _error; }

  private:
    bool Fail(int line, const std::string& message) {
        _error =
            line > 0 ? fmt::format("{}:{}: {}", _file, line, message) : fmt::format("{}: {}", _file, message);
        return false;
    }
    bool Int(int line, const std::string& text, const char* what, int minimum, int maximum, int& out);
    bool Seconds(int line, const std::string& text, const char* what, double& out);
    bool Coordinates(int line, const std::vector<std::string>& words, std::size_t at, GridPoint& out);
    bool NewPoint(int line, const std::string& name, GridPoint at, bool junction, bool tutorial, int hint);
    bool HouseStatement(int line, const std::vector<std::string>& words);
    bool Stretch(int line, const std::string& from, const std::string& to, const char* what);

    const std::string& _file;
    Level& _level;
    std::string _error;
    // Line of the path statement, kept for the messages of Finish, which runs after all lines are
    // read.
    int _pathLine = 0;
};

// The whole text must be the number: "12x" stops before the end and is refused, as is the empty
// value of "units=". A number out of range has already been stored in `out` when the call fails,
// so callers must not use `out` after false.
bool Parser::Int(int line, const std::string& text, const char* what, int minimum, int maximum, int& out) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    if (error != std::errc() || at != end || out < minimum || out > maximum) {
        return Fail(line, fmt::format("{} must be a whole number from {} to {}, not '{}'", what, minimum,
                                      maximum, text));
    }
    return true;
}

bool Parser::Seconds(int line, const std::string& text, const char* what, double& out) {
    std::istringstream in(text);
    double value = 0.0;
    in >> value;
    // Reading must also reach the end of the text: "2.5" does, while "2.5s" leaves the 's' behind
    // and is refused. `out` is written only once the value has passed.
    if (in.fail() || !in.eof() || !std::isfinite(value) || value < 0.0 || value > 3600.0) {
        return Fail(line, fmt::format("{} must be a number of seconds from 0 to 3600, not '{}'", what, text));
    }
    out = value;
    return true;
}

// `at` is the index of the x word, with z right after it. Words beyond the two are not looked at
// here; callers check for those themselves.
bool Parser::Coordinates(int line, const std::vector<std::string>& words, std::size_t at, GridPoint& out) {
    if (words.size() < at + 2) {
        return Fail(line, fmt::format("'{}' needs a position: two whole numbers, x and z", words[0]));
    }
    // A bad x stops the check before z, so the message is about the first mistake.
    return Int(line, words[at], "x", -kMaxCoordinate, kMaxCoordinate, out.X) &&
           Int(line, words[at + 1], "z", -kMaxCoordinate, kMaxCoordinate, out.Z);
}

// Keeps both names and spots unique among the points, houses' doors included. FindPoint therefore
// has at most one answer, and two different names always mean two different places. `hint` is -1
// when there is none.
bool Parser::NewPoint(int line, const std::string& name, GridPoint at, bool junction, bool tutorial,
                      int hint) {
    if (_level.FindPoint(name) != nullptr) {
        return Fail(line, fmt::format("the point '{}' is defined twice", name));
    }
    for (const Point& other : _level.Points) {
        if (other.At == at) {
            return Fail(line,
                        fmt::format("'{}' is at {} {}, where '{}' is already", name, at.X, at.Z, other.Name));
        }
    }
    _level.Points.push_back({name, at, junction, tutorial, line, hint});
    return true;
}

// Adds the house and also a point at its position, named 'h' plus the id, so that the path and the
// ways can refer to it. For example, "house 3 Simple goal max=5 at 2 4" adds house 3 and the point
// h3 at x 2, z 4.
bool Parser::HouseStatement(int line, const std::vector<std::string>& words) {
    // house ID TYPE source|goal key=value... at X Z
    if (words.size() < 4) {
        return Fail(line, "a house is written 'house ID TYPE source|goal [key=value...] at X Z'");
    }
    House house;
    house.Line = line;
    if (!Int(line, words[1], "a house id", 1, 999, house.Id)) {
        return false;
    }
    static const std::map<std::string, HouseKind> kKinds = {{"None", HouseKind::None},
                                                            {"Simple", HouseKind::Simple},
                                                            {"Energy", HouseKind::Energy},
                                                            {"Environment", HouseKind::Environment}};
    // The type must match exactly, capitals included: "simple" is refused.
    auto kind = kKinds.find(words[2]);
    if (kind == kKinds.end()) {
        return Fail(line, fmt::format("house {}: the type '{}' is none of None, Simple, Energy, Environment",
                                      house.Id, words[2]));
    }
    house.Kind = kind->second;
    if (words[3] != "source" && words[3] != "goal") {
        return Fail(line, fmt::format("house {}: '{}' should be 'source' or 'goal'", house.Id, words[3]));
    }
    house.Source = words[3] == "source";
    // Stays in use after the loop: `i` then points at the word "at", or past the last word when
    // there is none.
    std::size_t i = 4;
    std::set<std::string> seen;
    for (; i < words.size() && words[i] != "at"; ++i) {
        // Splits at the first '=': "units=5" becomes key "units" and value "5". A word without '='
        // is refused before it reaches `seen`; a key already in `seen` is refused as a repeat.
        const auto equals = words[i].find('=');
        const std::string key = words[i].substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : words[i].substr(equals + 1);
        if (equals == std::string::npos || !seen.insert(key).second) {
            return Fail(line,
                        fmt::format("house {}: '{}' should be a key=value given once", house.Id, words[i]));
        }
        bool ok = true;
        if (house.Source && key == "units") {
            ok = Int(line, value, "units", 1, kMaxCount, house.Units);
        } else if (house.Source && key == "every") {
            // Seconds accepts 0, which "every" must not be. Fail returns false, so the expression
            // both records the message and clears `ok`.
            ok = Seconds(line, value, "every", house.Every) &&
                 (house.Every > 0.0 || Fail(line, "every must be more than 0 seconds"));
        } else if (!house.Source && key == "max") {
            ok = Int(line, value, "max", 1, kMaxCount, house.Max);
        } else if (!house.Source && key == "start") {
            ok = Int(line, value, "start", 0, kMaxCount, house.Start);
        } else if (key == "generate") {
            ok = Seconds(line, value, "generate", house.Generate);
        } else {
            return Fail(line,
                        fmt::format("house {}: a {} takes no '{}' (a source: units, every, generate; a goal: "
                                    "max, start, generate)",
                                    house.Id, words[3], key));
        }
        if (!ok) {
            return false;
        }
    }
    if (i == words.size()) {
        return Fail(line, fmt::format("house {} has no position: end it with 'at X Z'", house.Id));
    }
    if (!Coordinates(line, words, i + 1, house.At)) {
        return false;
    }
    // The position takes the words i + 1 and i + 2, so i + 3 would be the first one too many.
    if (words.size() > i + 3) {
        return Fail(line,
                    fmt::format("house {}: unexpected '{}' after its position", house.Id, words[i + 3]));
    }
    // A given units is at least 1, so 0 here means the key was left out. The same holds for max
    // below.
    if (house.Source && house.Units == 0) {
        return Fail(line,
                    fmt::format("house {} is a source: say how many units it sends (units=N)", house.Id));
    }
    if (!house.Source && house.Max == 0) {
        return Fail(line,
                    fmt::format("house {} is a goal: say the count that completes it (max=N)", house.Id));
    }
    // Compared only after the loop because the keys may come in either order. With max=5, start=4
    // passes and start=5 is refused.
    if (!house.Source && house.Start >= house.Max) {
        return Fail(line, fmt::format("house {} would start complete: start={} is not below max={}", house.Id,
                                      house.Start, house.Max));
    }
    // Done before NewPoint, which would otherwise report a repeated id as a repeated point, a name
    // the level's writer never typed.
    for (const House& other : _level.Houses) {
        if (other.Id == house.Id) {
            return Fail(line,
                        fmt::format("house {} is defined twice (also on line {})", house.Id, other.Line));
        }
    }
    // If NewPoint then fails, this house stays in the list; that has no effect, since ParseLevel
    // discards the level on any failure.
    _level.Houses.push_back(house);
    return NewPoint(line, fmt::format("h{}", house.Id), house.At, false, false, -1);
}

// Handles one line by its keyword. Names in a path or way are stored unchecked here, because their
// points may be defined on later lines; Finish looks them up.
bool Parser::Statement(int line, const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    // A level number is at least 1, so 0 serves as the sign that no 'level' line has been read
    // yet.
    if (_level.Number == 0 && keyword != "level") {
        return Fail(line, "a level source begins with 'level N'");
    }
    if (keyword == "level") {
        if (_level.Number != 0) {
            return Fail(line, "'level' is given twice");
        }
        if (words.size() != 2) {
            return Fail(line, "write the level's number: 'level N'");
        }
        return Int(line, words[1], "the level number", 1, 9999, _level.Number);
    }
    if (keyword == "house") {
        return HouseStatement(line, words);
    }
    if (keyword == "point" || keyword == "junction") {
        const bool junction = keyword == "junction";
        if (words.size() < 4) {
            return Fail(line, fmt::format("a {} is written '{} NAME X Z{}'", keyword, keyword,
                                          junction ? " [tutorial [forward|right|left|back]]" : ""));
        }
        // An 'h' followed only by digits is kept for the points that HouseStatement adds. So "h12"
        // is refused, while "h" and "h1a" can be used.
        const std::string& name = words[1];
        const bool reserved =
            name.size() > 1 && name[0] == 'h' &&
            std::all_of(name.begin() + 1, name.end(), [](char c) { return std::isdigit(c); });
        const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
        if (reserved || !plain) {
            return Fail(
                line, fmt::format("'{}' cannot name a point: use letters, digits and '_' (h1, h2... are the "
                                  "houses' own points)",
                                  name));
        }
        GridPoint at;
        if (!Coordinates(line, words, 2, at)) {
            return false;
        }
        bool tutorial = false;
        int hint = -1;
        // Only a junction can be marked as tutorial, so a fifth word on a plain point falls
        // through to the error.
        if (words.size() >= 5 && junction && words[4] == "tutorial") {
            tutorial = true;
        } else if (words.size() > 4) {
            return Fail(line, fmt::format("{} '{}': unexpected '{}'", keyword, name, words[4]));
        }
        // A sixth word gets this far only on a tutorial junction; the check above has turned away
        // the rest. With five words the hint stays -1.
        if (words.size() == 6) {
            // The drag the tutorial hand shows: the swipe that wins the level's first choice.
            constexpr const char* kSwipes[] = {"forward", "right", "left", "back"};
            // The hint is the word's index in the list, so "left" gives 2. Reordering the list
            // would change the stored numbers.
            for (int swipe = 0; swipe < 4; ++swipe) {
                hint = words[5] == kSwipes[swipe] ? swipe : hint;
            }
            if (hint < 0) {
                return Fail(line,
                            fmt::format("junction '{}': the hint '{}' is not forward, right, left or back",
                                        name, words[5]));
            }
        } else if (words.size() > 6) {
            return Fail(line, fmt::format("junction '{}': unexpected '{}'", name, words[6]));
        }
        return NewPoint(line, name, at, junction, tutorial, hint);
    }
    if (keyword == "path") {
        if (!_level.Path.empty()) {
            return Fail(line, fmt::format("the path is given twice (also on line {})", _pathLine));
        }
        if (words.size() < 3) {
            return Fail(line, "the path needs at least two points: 'path h<source> POINT...'");
        }
        // Everything after the keyword, the starting point included. At least two names are needed
        // to make one stretch.
        _level.Path.assign(words.begin() + 1, words.end());
        _pathLine = line;
        return true;
    }
    if (keyword == "way") {
        if (words.size() < 3) {
            return Fail(line, "a way is written 'way JUNCTION POINT...'");
        }
        // Forward is only a placeholder until Finish sets the direction. The length check above
        // guarantees at least one point, which Finish relies on when it reads the first.
        _level.Ways.push_back({words[1], {words.begin() + 2, words.end()}, Swipe::Forward, line});
        return true;
    }
    return Fail(line, fmt::format("'{}' is not a level statement (level, house, point, junction, path, way)",
                                  keyword));
}

// Both ends exist, and the stretch between them runs straight along the grid.
bool Parser::Stretch(int line, const std::string& from, const std::string& to, const char* what) {
    const Point* a = _level.FindPoint(from);
    const Point* b = _level.FindPoint(to);
    for (const auto& [point, name] : {std::pair{a, &from}, std::pair{b, &to}}) {
        if (point == nullptr) {
            return Fail(line, fmt::format("{} names the point '{}', which is not defined", what, *name));
        }
    }
    // Must come before the test for straightness, which a stretch of no length would pass. As
    // NewPoint keeps spots unique, this catches a name given twice in a row.
    if (a->At == b->At) {
        return Fail(line, fmt::format("{} goes from '{}' to '{}', which is the same spot", what, from, to));
    }
    // From (2, 4), the point (2, 9) is accepted because x is unchanged; (3, 9) changes both and is
    // refused.
    if (a->At.X != b->At.X && a->At.Z != b->At.Z) {
        return Fail(line, fmt::format("{}: the stretch from '{}' to '{}' is not straight along the grid "
                                      "(change x or z, not both)",
                                      what, from, to));
    }
    return true;
}

// Checks what no single statement can show, and completes the ways. The order matters: the path
// must be known to be non-empty before its first name is read, and a way's stretches must pass
// before its direction is taken from them.
bool Parser::Finish() {
    if (_level.Number == 0) {
        return Fail(0, "empty: a level source begins with 'level N'");
    }
    const House* source = nullptr;
    int goals = 0;
    for (const House& house : _level.Houses) {
        if (!house.Source) {
            ++goals;
        } else if (source != nullptr) {
            return Fail(
                house.Line,
                fmt::format("house {} is a second source; a level has one path and one source", house.Id));
        } else {
            source = &house;
        }
    }
    if (source == nullptr) {
        return Fail(0, "no house is a source");
    }
    if (goals == 0) {
        return Fail(0, "no house is a goal");
    }
    if (_level.Path.empty()) {
        return Fail(0, "there is no path: 'path h<source> POINT...'");
    }
    // The path starts at the door point of the one source: with source house 1 its first name must
    // be h1.
    if (_level.Path.front() != fmt::format("h{}", source->Id)) {
        return Fail(_pathLine, fmt::format("the path must begin at its source's door, h{}, not '{}'",
                                           source->Id, _level.Path.front()));
    }
    for (std::size_t i = 1; i < _level.Path.size(); ++i) {
        if (!Stretch(_pathLine, _level.Path[i - 1], _level.Path[i], "the path")) {
            return false;
        }
    }
    for (Way& way : _level.Ways) {
        const Point* junction = _level.FindPoint(way.From);
        const std::string what = fmt::format("the way from '{}'", way.From);
        if (junction == nullptr) {
            return Fail(way.Line, fmt::format("a way leaves from '{}', which is not defined", way.From));
        }
        if (!junction->Junction) {
            return Fail(way.Line,
                        fmt::format("a way leaves from '{}', which is a point, not a junction", way.From));
        }
        // A way's first stretch starts at the junction itself, which its list of points does not
        // repeat.
        std::string previous = way.From;
        for (const std::string& point : way.Points) {
            if (!Stretch(way.Line, previous, point, what.c_str())) {
                return false;
            }
            previous = point;
        }
        // The loop above has shown that this point exists and differs from the junction in just
        // one coordinate. So a different z settles forward or back, and an equal z means that x
        // differs. From a junction at (2, 4), a first point at (2, 7) gives Forward and one at (0,
        // 4) gives Left.
        const GridPoint first = _level.FindPoint(way.Points.front())->At;
        if (first.Z > junction->At.Z) {
            way.Direction = Swipe::Forward;
        } else if (first.Z < junction->At.Z) {
            way.Direction = Swipe::Back;
        } else {
            way.Direction = first.X > junction->At.X ? Swipe::Right : Swipe::Left;
        }
        // Compares with earlier ways only and stops at this one. Later ways still hold the
        // placeholder Forward, so going on would report clashes that do not exist.
        for (const Way& other : _level.Ways) {
            if (&other == &way) {
                break;
            }
            if (other.From == way.From && other.Direction == way.Direction) {
                return Fail(way.Line,
                            fmt::format("two ways leave '{}' in the same direction (also on line {}); "
                                        "only one of them could ever be chosen",
                                        way.From, other.Line));
            }
        }
    }
    // Runs over the points rather than the ways, since a junction that no way leaves is not met in
    // the loop above.
    for (const Point& point : _level.Points) {
        const bool hasWay = std::any_of(_level.Ways.begin(), _level.Ways.end(),
                                        [&](const Way& way) { return way.From == point.Name; });
        if (point.Junction && !hasWay) {
            return Fail(point.Line, fmt::format("the junction '{}' has no way out", point.Name));
        }
    }
    return true;
}

}  // namespace

// The pointer leads into Points, so adding a point can invalidate it. Null when no point has the
// name.
const Point* Level::FindPoint(const std::string& name) const {
    for (const Point& point : Points) {
        if (point.Name == name) {
            return &point;
        }
    }
    return nullptr;
}

// Positions are unique in a parsed level, so at most one house can match. The pointer leads into
// Houses and is invalidated in the same way as FindPoint's.
const House* Level::HouseAt(GridPoint at) const {
    for (const House& house : Houses) {
        if (house.At == at) {
            return &house;
        }
    }
    return nullptr;
}

// Returns the level only if every statement and the final checks pass; otherwise nothing, with the
// reason in `error`. On success `error` is left as it was.
std::optional<Level> ParseLevel(const std::string& file, const std::string& text, std::string& error) {
    // Checked before any parsing, so an oversized text costs no work. A text of exactly the limit
    // is accepted.
    if (text.size() > kMaxLevelSourceBytes) {
        error = fmt::format("{}: {} bytes, larger than the {} a level source may have", file, text.size(),
                            kMaxLevelSourceBytes);
        return std::nullopt;
    }
    Level level;
    level.File = file;
    Parser parser(file, level);
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) {
            words.push_back(word);
        }
        // Skipping lines without words also upholds Statement's need for a first word.
        if (!words.empty() && !parser.Statement(number, words)) {
            error = parser.Error();
            return std::nullopt;
        }
    }
    if (!parser.Finish()) {
        error = parser.Error();
        return std::nullopt;
    }
    return level;
}

}  // namespace LevelGen
