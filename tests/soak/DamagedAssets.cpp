// The damaged-asset sweep: every file under the assets folder (found at run time, so new files are
// covered), one at a time and on a copy of the folder, is removed, truncated, emptied, replaced by
// random bytes or, for JSON, by valid JSON of the wrong shape. For each case the real game starts
// headless on the copy and must end on its own within the time limit, with status 0 (it started and
// showed what it could) or 1 (it cannot start without that file), never by a signal, and with an
// error line that names the file. A file whose removal the game does not notice is one it does not
// read at start; its cases only have to start cleanly.
//
// Usage: damaged_assets path/to/lamplight path/to/assets path/to/replay [--jobs N]

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A start takes a fifth of a second; a case that runs this long hangs.
constexpr auto kCaseTimeLimit = std::chrono::seconds(20);
// Frames to run (35 s): loading takes a dozen, then the replay wins the first level and loses the second, so
// that what only play brings up (walkers, effects, the result windows) is read too.
constexpr const char* kFrames = "1050";
constexpr const char* kFrameTime = "0.0333";

enum class Damage { Removed, Truncated, Emptied, RandomBytes, WrongShapeJson };

const char* NameOf(Damage damage) {
    switch (damage) {
        case Damage::Removed:
            return "removed";
        case Damage::Truncated:
            return "truncated";
        case Damage::Emptied:
            return "emptied";
        case Damage::RandomBytes:
            return "random bytes";
        case Damage::WrongShapeJson:
            return "JSON of the wrong shape";
    }
    return "?";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Valid JSON that the file's reader cannot take for what it expects: an array where an object
// stands and an object where anything else does.
std::string WrongShape(const std::string& original) {
    const auto parsed = nlohmann::json::parse(original, nullptr, false);
    if (parsed.is_object()) {
        return "[1, \"two\", {\"three\": null}]";
    }
    return "{\"unexpected\": [1, 2, 3]}";
}

struct Case {
    fs::path File;  // relative to the assets folder
    Damage What;
    int Index;
};

struct Outcome {
    int Status = -1;  // exit status, 128 + signal, or -1 when killed for hanging
    bool Hung = false;
    bool Loaded = false;
    int Errors = 0;
    int ErrorsNamingFile = 0;
    std::string Log;
};

// Runs the game on `assets` with its output to `logFile`; kills it past the time limit.
Outcome RunGame(const std::string& game, const std::string& replay, const fs::path& assets,
                const fs::path& dataDir, const fs::path& logFile) {
    Outcome outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string assetsArg = assets.string();
    const std::string dataArg = dataDir.string();
    std::vector<const char*> args = {
        game.c_str(),      "--headless", "--frames",      kFrames,    "--fixed-dt",   kFrameTime, "--assets",
        assetsArg.c_str(), "--data-dir", dataArg.c_str(), "--replay", replay.c_str(), nullptr};
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, game.c_str(), &actions, nullptr, const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        outcome.Log = "cannot start the game";
        return outcome;
    }
    const auto deadline = Clock::now() + kCaseTimeLimit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            outcome.Hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!outcome.Hung) {
        outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    outcome.Log = ReadAll(logFile);
    return outcome;
}

// Error lines that name the file (every error line for an empty path): by its path under the assets
// folder, with or without its extension (assets are named without it), by its bare name, or by its
// stem as a word of its own (a template is named after the type it makes).
int ErrorsNaming(const std::string& log, const fs::path& file) {
    const std::regex stem("\\b" + file.stem().string() + "\\b");
    int count = 0;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("[error]", 0) != 0) {
            continue;
        }
        const bool names =
            file.empty() || line.find(file.generic_string()) != std::string::npos ||
            line.find(fs::path(file).replace_extension().generic_string()) != std::string::npos ||
            line.find(file.filename().string()) != std::string::npos || std::regex_search(line, stem);
        count += names ? 1 : 0;
    }
    return count;
}

class Sweep {
  public:
    Sweep(std::string game, fs::path assets, std::string replay, int jobs)
        : _game(std::move(game)), _assets(std::move(assets)), _replay(std::move(replay)), _jobs(jobs) {
        _work = fs::temp_directory_path() / ("lamplight-damaged-assets-" + std::to_string(getpid()));
        fs::create_directories(_work);
        for (const auto& entry : fs::recursive_directory_iterator(_assets)) {
            if (entry.is_regular_file()) {
                _files.push_back(fs::relative(entry.path(), _assets));
            }
        }
        std::sort(_files.begin(), _files.end());
    }
    ~Sweep() {
        std::error_code ignored;
        fs::remove_all(_work, ignored);
    }

    int Run() {
        const auto start = Clock::now();
        std::vector<Case> cases;
        for (const fs::path& file : _files) {
            for (Damage damage : {Damage::Removed, Damage::Truncated, Damage::Emptied, Damage::RandomBytes}) {
                cases.push_back({file, damage, static_cast<int>(cases.size())});
            }
            if (file.extension() == ".json") {
                cases.push_back({file, Damage::WrongShapeJson, static_cast<int>(cases.size())});
            }
        }
        _outcomes.resize(cases.size());
        std::atomic<std::size_t> next = 0;
        std::vector<std::thread> workers;
        for (int i = 0; i < _jobs; ++i) {
            workers.emplace_back([&] {
                for (std::size_t at = next++; at < cases.size(); at = next++) {
                    _outcomes[at] = RunCase(cases[at]);
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        const int failures = Judge(cases);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::cout << "[damaged assets] " << cases.size() << " cases over " << _files.size() << " files in "
                  << wall << " s of wall time (" << _jobs << " at a time), " << failures << " failed\n";
        return failures == 0 ? 0 : 1;
    }

  private:
    Outcome RunCase(const Case& c) {
        const fs::path dir = _work / std::to_string(c.Index);
        const fs::path assets = dir / "assets";
        fs::create_directories(dir / "data");
        fs::copy(_assets, assets, fs::copy_options::recursive);
        const fs::path target = assets / c.File;
        const std::string original = ReadAll(target);
        switch (c.What) {
            case Damage::Removed:
                fs::remove(target);
                break;
            case Damage::Truncated:
                WriteAll(target, original.substr(0, original.size() / 2));
                break;
            case Damage::Emptied:
                WriteAll(target, "");
                break;
            case Damage::RandomBytes: {
                std::mt19937 random(static_cast<std::uint32_t>(c.Index));
                std::string bytes(std::max<std::size_t>(original.size(), 64), '\0');
                for (char& byte : bytes) {
                    byte = static_cast<char>(random() & 0xFF);
                }
                WriteAll(target, bytes);
                break;
            }
            case Damage::WrongShapeJson:
                WriteAll(target, WrongShape(original));
                break;
        }
        Outcome outcome = RunGame(_game, _replay, assets, dir / "data", dir / "log.txt");
        outcome.Loaded = outcome.Log.find("Loading finished") != std::string::npos;
        outcome.ErrorsNamingFile = ErrorsNaming(outcome.Log, c.File);
        outcome.Errors = ErrorsNaming(outcome.Log, {});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        return outcome;
    }

    // Prints every case that broke a rule, and the files the game could not start without.
    int Judge(const std::vector<Case>& cases) const {
        int failures = 0;
        std::vector<std::string> fatal;
        std::vector<std::string> unread;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const Outcome& o = _outcomes[i];
            // The removal case of the same file tells whether the game reads it at start.
            const Outcome& removed = _outcomes[i - static_cast<std::size_t>(c.What)];
            const bool read = removed.Errors > 0 || removed.Status != 0 || !removed.Loaded;
            if (!read && c.What == Damage::Removed) {
                unread.push_back(c.File.generic_string());
            }
            std::string fault;
            if (o.Hung) {
                fault = "did not end within the time limit";
            } else if (o.Status >= 128) {
                fault = "ended by signal " + std::to_string(o.Status - 128);
            } else if (o.Status != 0 && o.Status != 1) {
                fault = "ended with status " + std::to_string(o.Status);
            } else if (read && o.ErrorsNamingFile == 0) {
                fault = "no error names the file";
            } else if (o.Status == 0 && !o.Loaded) {
                fault = "ended well without finishing loading";
            } else if (o.Status == 1 && o.ErrorsNamingFile == 0) {
                fault = "refused to start without naming the file";
            }
            if (!fault.empty()) {
                ++failures;
                std::cout << "FAIL " << c.File.generic_string() << " (" << NameOf(c.What) << "): " << fault
                          << "\n--- its output ---\n"
                          << o.Log << "---\n";
            } else if (o.Status == 1) {
                fatal.push_back(c.File.generic_string() + " (" + NameOf(c.What) + ")");
            }
        }
        int named = 0;
        int mostLines = 0;
        for (const Outcome& o : _outcomes) {
            named += o.ErrorsNamingFile > 0 ? 1 : 0;
            mostLines = std::max(mostLines, o.ErrorsNamingFile);
        }
        std::cout << "[damaged assets] " << named
                  << " cases logged an error naming the damaged file (at most " << mostLines
                  << " such lines in one case)\n";
        for (const std::string& file : unread) {
            std::cout << "[damaged assets] not read at start (its removal goes unnoticed): " << file << "\n";
        }
        for (const std::string& line : fatal) {
            std::cout << "[damaged assets] cannot start without: " << line << "\n";
        }
        return failures;
    }

    std::string _game;
    fs::path _assets;
    std::string _replay;
    int _jobs;
    fs::path _work;
    std::vector<fs::path> _files;
    std::vector<Outcome> _outcomes;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--jobs")) {
        std::cerr << "usage: damaged_assets path/to/lamplight path/to/assets path/to/replay [--jobs N]\n";
        return 2;
    }
    const int jobs = argc == 6 ? std::atoi(argv[5]) : 4;
    if (jobs < 1 || jobs > 64) {
        std::cerr << "damaged_assets: --jobs takes 1 to 64\n";
        return 2;
    }
    if (!fs::is_directory(argv[2]) || !fs::is_regular_file(argv[3])) {
        std::cerr << "damaged_assets: no assets folder at " << argv[2] << " or no replay at " << argv[3]
                  << "\n";
        return 2;
    }
    return Sweep(argv[1], argv[2], argv[3], jobs).Run();
}
