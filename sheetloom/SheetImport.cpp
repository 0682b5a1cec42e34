#include "sheetloom/SheetImport.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Store/DataFolder.h"
#include "sheetloom/AssetWriter.h"
#include "sheetloom/AssetsFolder.h"
#include "sheetloom/BalanceParse/CSVReader.h"
#include "sheetloom/Sheetloomr.h"
#include "sheetloom/StagingFolder.h"
#include "sheetloom/StopSignals.h"

namespace Sheetloom {
namespace {

namespace fs = std::filesystem;

// Counts the errors of a run and hands every message on to the sink that was there before.
class ErrorCounter final : public Engine::LogSink {
  public:
    // SetSink hands back the sink it replaces, which is kept for forwarding and put back by the
    // destructor. The counter therefore has to end before a sink installed ahead of it does.
    ErrorCounter() : _previous(Engine::Log::SetSink(this)) {}
    ~ErrorCounter() override { Engine::Log::SetSink(_previous); }
    // A copy's destructor would set the sink a second time, so copying is ruled out.
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;

    void Write(const Engine::LogEntry& entry) override {
        if (entry.Level == Engine::LogLevel::Error) {
            ++Errors;
        }
        if (_previous != nullptr) {
            _previous->Write(entry);
        } else {
            // With no earlier sink to pass it to, the message would be lost; it goes to stderr,
            // where only errors and warnings get a prefix.
            fmt::print(stderr, "{}{}\n",
                       entry.Level == Engine::LogLevel::Error     ? "error: "
                       : entry.Level == Engine::LogLevel::Warning ? "warning: "
                                                                  : "",
                       entry.Message);
        }
    }

    // Run reads this at the end, when every table has had its turn.
    int Errors = 0;

  private:
    Engine::LogSink* _previous;
};

// Points the engine at the assets folder before asking for the instance, since the table list is
// read from there. Callers treat null as a folder without a table list.
Sheetloomr* LoadTableList(const fs::path& assets) {
    Engine::Application::SetAssetsPath(assets.string());
    return Sheetloomr::Instance();
}

// The assets the tables of the list fill, by table, as the list's file names them. Read from the
// file itself: a reference to an asset that is missing or unreadable does not resolve when the list
// is loaded, and the asset's path is what its rebuilding needs.
std::map<std::string, std::string> TargetPaths(const fs::path& assets) {
    std::map<std::string, std::string> paths;
    nlohmann::ordered_json list;
    std::string ignored;
    if (!Engine::JsonText::ParseFile((assets / "Sheetloomr.json").string(), list, ignored) ||
        !list.is_object() || !list.contains("_tableInfos") || !list["_tableInfos"].is_array()) {
        return paths;
    }
    for (const auto& info : list["_tableInfos"]) {
        const auto name = info.find("Name");
        const auto target = info.find("TargetAsset");
        if (info.is_object() && name != info.end() && name->is_string() && target != info.end() &&
            target->is_object() && target->contains("asset") && (*target)["asset"].is_string()) {
            paths.emplace(name->get<std::string>(), (*target)["asset"].get<std::string>());
        }
    }
    return paths;
}

// Makes the target of each table a fresh asset of its type when its file is missing or cannot be read,
// so that the sheets alone can bring it back: the import then fills it and writes it whole. A target
// is a settings asset, which lives under the name of its type. An unreadable file is kept aside.
// Nothing is done for a request naming a table the list does not hold: it is refused later.
void RebuildUnreadableTargets(const AssetsFolder& assets, const std::vector<std::string>& requested) {
    const std::map<std::string, std::string> paths = TargetPaths(assets.Path());
    std::vector<std::string> tables = requested;
    if (tables.empty()) {
        for (const auto& [table, path] : paths) {
            tables.push_back(table);
        }
    }
    if (!std::all_of(tables.begin(), tables.end(), [&](const std::string& t) { return paths.contains(t); })) {
        return;
    }
    for (const std::string& table : tables) {
        const auto path = paths.find(table);
        const std::string relative = path->second + ".json";
        const std::string type = fs::path(path->second).filename().string();
        std::error_code error;
        const bool missing = !fs::exists(fs::symlink_status(assets.Path() / relative, error));
        nlohmann::ordered_json content;
        std::string unreadable;
        if (!missing &&
            Engine::JsonText::ParseFile((assets.Path() / relative).string(), content, unreadable) &&
            content.is_object()) {
            continue;
        }
        std::string why;
        std::string aside;
        if (!missing) {
            aside = assets.KeepAside(relative, why);
            if (aside.empty()) {
                Engine::Log::Error("{}: {}", table, why);
                continue;
            }
        }
        if (!assets.Replace(relative, fmt::format("{{\"$type\": \"{}\"}}\n", type), why)) {
            Engine::Log::Error("{}: {}", table, why);
            continue;
        }
        Engine::Log::Warning(
            "{}: {} {}; it is built anew as a {} from the sheets, and what no sheet fills has its default",
            table, relative,
            missing ? std::string("is missing")
                    : fmt::format("cannot be read ({}) and is kept as {}",
                                  unreadable.empty() ? "no JSON object" : unreadable, aside),
            type);
    }
}

enum class Outcome { Imported, Failed, Stopped };

// Imports one table: its asset imported and written (or already holding those values), failed, or
// stopped by a signal before it was written.
Outcome ImportTable(Sheetloomr& tables, const std::string& name, const std::vector<fs::path>& sheets,
                    const AssetsFolder& assets, const StopSignals& stop) {
    std::string why;
    std::unique_ptr<StagingFolder> staging = StagingFolder::Make(Sheetloomr::TableFolder(name), sheets, why);
    if (staging == nullptr) {
        Engine::Log::Error("{}: {}", name, why);
        return Outcome::Failed;
    }
    if (stop.Pending() != 0) {
        return Outcome::Stopped;
    }
    const bool imported = tables.ParseTable(name);
    // The folder is this run's copy: one that a failed import left behind goes too.
    staging.reset();
    if (!imported) {
        Engine::Log::Error("{}: not imported; its asset is left as it was", name);
        return Outcome::Failed;
    }
    if (stop.Pending() != 0) {
        return Outcome::Stopped;
    }

    Engine::Asset* target = tables.GetTableInfo(name)->TargetAsset.Get();
    if (target == nullptr) {
        Engine::Log::Error("{}: the table names no target asset", name);
        return Outcome::Failed;
    }
    const std::string relative = target->Path() + ".json";
    const std::string file = (assets.Path() / relative).string();
    switch (AssetWriter::Write(*target, assets, relative, why)) {
        case AssetWriter::Result::Unchanged:
            Engine::Log::Info("{}: {} already holds these values", name, file);
            return Outcome::Imported;
        case AssetWriter::Result::Written:
            Engine::Log::Info("{}: wrote {}", name, file);
            return Outcome::Imported;
        case AssetWriter::Result::Failed:
            break;
    }
    Engine::Log::Error("{}: {}", name, why);
    return Outcome::Failed;
}

}  // namespace

int SheetImport::Run(const Options& options) {
    ErrorCounter counter;
    // Held before the assets are read, so that an import waiting for another one reads what that
    // one wrote.
    std::string why;
    const std::unique_ptr<AssetsFolder> assets = AssetsFolder::Open(options.Assets, why);
    if (assets == nullptr) {
        Engine::Log::Error("{}", why);
        return 2;
    }
    // From here on the import changes files: a signal waits for a point between its steps.
    const StopSignals stop;
    std::error_code error;
    if (!fs::is_directory(options.From, error)) {
        Engine::Log::Error("Directory \"{}\" not found", options.From.string());
        return 2;
    }
    const std::vector<fs::path> sheets = Sheetloomr::SheetFiles(options.From);
    if (sheets.empty()) {
        Engine::Log::Error("No exported sheets (*.csv) in \"{}\"", options.From.string());
        return 2;
    }
    // Before anything is copied into the data folder.
    for (const fs::path& sheet : sheets) {
        if (fs::file_size(sheet, error) > BalanceParse::CSVReader::kMaximumSheetSize && !error) {
            Engine::Log::Error("Sheet \"{}\" {}", sheet.string(), BalanceParse::CSVReader::SizeProblem());
            return 2;
        }
    }
    RebuildUnreadableTargets(*assets, options.Tables);
    Sheetloomr* tables = LoadTableList(options.Assets);
    if (tables == nullptr) {
        Engine::Log::Error("No table list (Sheetloomr.json) in the assets folder \"{}\"",
                           options.Assets.string());
        return 2;
    }
    std::vector<std::string> names = options.Tables.empty() ? tables->GetTableNames() : options.Tables;
    for (const std::string& name : names) {
        if (tables->GetTableInfo(name) == nullptr) {
            Engine::Log::Error("There is no table \"{}\"; sheetloom --list shows the tables", name);
            return 2;
        }
        // Before any folder is made: the table's folder would be made from its name.
        if (!Sheetloomr::IsPlainTableName(name)) {
            Engine::Log::Error(
                "Table name \"{}\" is not a plain name; the import needs one for its folder (fix it in "
                "Sheetloomr.json)",
                name);
            return 2;
        }
    }
    if (why = Engine::DataFolder::Create(options.DataFolder); !why.empty()) {
        Engine::Log::Error("{}", why);
        return 2;
    }
    Engine::Application::SetPersistentDataPath(options.DataFolder.string());
    Engine::Application::SetPlaying(false);

    int failed = 0;
    for (const std::string& name : names) {
        const Outcome outcome =
            stop.Pending() != 0 ? Outcome::Stopped : ImportTable(*tables, name, sheets, *assets, stop);
        if (outcome == Outcome::Stopped) {
            Engine::Log::Error(
                "Stopped by {}: the assets written before are whole, {} and the rest are left as they were",
                strsignal(stop.Pending()), name);
            return 1;
        }
        if (outcome == Outcome::Failed) {
            ++failed;
        }
    }
    return failed > 0 || counter.Errors > 0 ? 1 : 0;
}

// Appends to the text without clearing it, one line per table with a tab between name and asset
// path. A table without a target is still listed.
int SheetImport::List(const fs::path& assets, std::string& out) {
    Sheetloomr* tables = LoadTableList(assets);
    if (tables == nullptr) {
        Engine::Log::Error("No table list (Sheetloomr.json) in the assets folder \"{}\"", assets.string());
        return 2;
    }
    for (const std::string& name : tables->GetTableNames()) {
        const Engine::Asset* target = tables->GetTableInfo(name)->TargetAsset.Get();
        out += fmt::format("{}\t{}\n", name, target != nullptr ? target->Path() : "(no target asset)");
    }
    return 0;
}

}  // namespace Sheetloom
