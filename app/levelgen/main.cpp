// levelgen: builds the level maps and the house rows from the level sources in levels/.
//
//   levelgen            writes assets/Maps/loc-N.json, assets/GameHouses.json and MaxLevels in
//                       assets/GameBalance.json from levels/*.level
//   levelgen --check    writes nothing; fails when the committed files differ from what the
//                       sources give (CI runs this)
//   levelgen --root DIR works on another copy of the project
//
// A source with an error is refused outright: the error names the file, the line and the element,
// and nothing is written.
#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "LevelSource.h"
#include "MapWriter.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;

// Reads at most `limit` bytes and one more, so that a huge file is seen to be too large unread.
std::optional<std::string> ReadFile(const fs::path& path, std::size_t limit = std::string::npos - 1) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    std::string chunk(std::size_t{64} * 1024, '\0');
    std::size_t total = 0;
    while (total <= limit &&
           file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())).gcount() > 0) {
        const auto got = static_cast<std::size_t>(file.gcount());
        text.write(chunk.data(), static_cast<std::streamsize>(got));
        total += got;
    }
    return text.str();
}

// JSON for people to read: a value that fits on one line stays on one line, larger ones are laid
// out one member per line.
std::string Pretty(const Json& value, int indent = 0) {
    constexpr std::size_t kLineWidth = 100;
    std::string flat = value.dump();
    if (flat.size() + static_cast<std::size_t>(indent) <= kLineWidth || !value.is_structured() ||
        value.empty()) {
        return flat;
    }
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    std::string text = value.is_object() ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        text += inner;
        if (value.is_object()) {
            text += Json(it.key()).dump() + ": ";
        }
        text += Pretty(*it, indent + 2);
        text += i + 1 < value.size() ? ",\n" : "\n";
    }
    return text + std::string(static_cast<std::size_t>(indent), ' ') + (value.is_object() ? "}" : "]");
}

// GameHouses with one line per house row, so that a change to a level reads as a change to its rows.
std::string GameHousesText(const std::vector<LevelGen::Level>& levels) {
    std::string text = "{\n  \"$type\": \"GameHouses\",\n  \"Levels\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Json level = LevelGen::HouseRows(levels[i]);
        text +=
            fmt::format("    {{\n      \"LevelID\": {},\n      \"TimeToLose\": 0.0,\n      \"houses\": [\n",
                        levels[i].Number);
        const Json& houses = level["houses"];
        for (std::size_t h = 0; h < houses.size(); ++h) {
            text += fmt::format("        {}{}\n", houses[h].dump(), h + 1 < houses.size() ? "," : "");
        }
        text += fmt::format("      ]\n    }}{}\n", i + 1 < levels.size() ? "," : "");
    }
    return text + "  ]\n}\n";
}

// The balance with MaxLevels set to the number of levels; every other character stays as it is.
std::optional<std::string> BalanceText(std::string balance, std::size_t levels) {
    constexpr std::string_view kKey = "\"MaxLevels\"";
    std::size_t at = balance.find(kKey);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    at = balance.find_first_not_of(" \t\r\n", at + kKey.size());
    if (at == std::string::npos || balance[at] != ':') {
        return std::nullopt;
    }
    const std::size_t begin = balance.find_first_not_of(" \t\r\n", at + 1);
    const std::size_t end =
        begin == std::string::npos ? begin : balance.find_first_not_of("-0123456789", begin);
    if (begin == std::string::npos || end == begin) {
        return std::nullopt;
    }
    balance.replace(begin, end - begin, std::to_string(levels));
    return balance;
}

struct Output {
    fs::path Path;
    std::string Text;
};

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    fs::path root = LAMPLIGHT_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else {
            fmt::print(stderr, "usage: levelgen [--check] [--root DIR]\n");
            return 2;
        }
    }

    const fs::path sources = root / "levels";
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(sources, error)) {
        if (entry.path().extension() == ".level") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        fmt::print(stderr, "levelgen: cannot list {}: {}\n", sources.string(), error.message());
        return 2;
    }
    std::sort(files.begin(), files.end());

    std::map<int, LevelGen::Level> levels;
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, root).string();
        const auto text = ReadFile(file, LevelGen::kMaxLevelSourceBytes);
        if (!text) {
            fmt::print(stderr, "{}: cannot be read\n", name);
            return 2;
        }
        std::string why;
        auto level = LevelGen::ParseLevel(name, *text, why);
        if (!level) {
            fmt::print(stderr, "{}\n", why);
            return 2;
        }
        if (auto other = levels.find(level->Number); other != levels.end()) {
            fmt::print(stderr, "{}: level {} is also written in {}\n", name, level->Number,
                       other->second.File);
            return 2;
        }
        const int number = level->Number;
        levels.emplace(number, std::move(*level));
    }
    if (levels.empty()) {
        fmt::print(stderr, "levelgen: no level sources (*.level) in {}\n", sources.string());
        return 2;
    }
    std::vector<LevelGen::Level> ordered;
    for (auto& [number, level] : levels) {
        if (number != static_cast<int>(ordered.size()) + 1) {
            fmt::print(stderr, "levelgen: level {} is missing; levels are numbered 1, 2, 3... without gaps\n",
                       ordered.size() + 1);
            return 2;
        }
        ordered.push_back(std::move(level));
    }

    const fs::path assets = root / "assets";
    std::vector<Output> outputs;
    for (const LevelGen::Level& level : ordered) {
        outputs.push_back({assets / "Maps" / fmt::format("loc-{}.json", level.Number),
                           Pretty(LevelGen::MapTemplate(level)) + "\n"});
    }
    outputs.push_back({assets / "GameHouses.json", GameHousesText(ordered)});
    const auto balance = ReadFile(assets / "GameBalance.json");
    const auto balanceText = balance ? BalanceText(*balance, ordered.size()) : std::nullopt;
    if (!balanceText) {
        fmt::print(stderr, "levelgen: {} has no \"MaxLevels\" to set\n",
                   (assets / "GameBalance.json").string());
        return 2;
    }
    outputs.push_back({assets / "GameBalance.json", *balanceText});

    // Maps of levels that no longer have a source.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(assets / "Maps", error)) {
        const std::string stem = entry.path().stem().string();
        const bool ours = entry.path().extension() == ".json" && stem.rfind("loc-", 0) == 0;
        const bool kept = std::any_of(outputs.begin(), outputs.end(),
                                      [&](const Output& o) { return o.Path == entry.path(); });
        if (ours && !kept) {
            stale.push_back(entry.path());
        }
    }

    int differences = 0;
    for (const Output& output : outputs) {
        const auto existing = ReadFile(output.Path);
        if (existing && *existing == output.Text) {
            continue;
        }
        ++differences;
        if (check) {
            fmt::print(stderr, "{} is not what levels/ gives; run levelgen and commit the result\n",
                       fs::relative(output.Path, root).string());
            continue;
        }
        fs::create_directories(output.Path.parent_path());
        std::ofstream file(output.Path, std::ios::binary | std::ios::trunc);
        file << output.Text;
        if (!file) {
            fmt::print(stderr, "levelgen: cannot write {}\n", output.Path.string());
            return 2;
        }
    }
    for (const fs::path& path : stale) {
        ++differences;
        if (check) {
            fmt::print(stderr, "{} has no level source; run levelgen to remove it\n",
                       fs::relative(path, root).string());
        } else {
            fs::remove(path);
        }
    }
    if (check) {
        if (differences > 0) {
            return 1;
        }
        fmt::print("levelgen: {} levels, every generated file is up to date\n", ordered.size());
        return 0;
    }
    fmt::print("levelgen: {} levels, {} files changed\n", ordered.size(), differences);
    return 0;
}
