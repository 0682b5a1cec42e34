#include "sheetloom/SheetImport.h"

#include <fmt/core.h>

#include <cstring>
#include <memory>
#include <system_error>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Store/DataFolder.h"
#include "sheetloom/AssetWriter.h"
#include "sheetloom/AssetsFolder.h"
#include "sheetloom/Sheetloomr.h"
#include "sheetloom/StagingFolder.h"
#include "sheetloom/StopSignals.h"

namespace Sheetloom {
namespace {

namespace fs = std::filesystem;

// Counts the errors of a run and hands every message on to the sink that was there before.
class ErrorCounter final : public Engine::LogSink {
  public:
    ErrorCounter() : _previous(Engine::Log::SetSink(this)) {}
    ~ErrorCounter() override { Engine::Log::SetSink(_previous); }
    ErrorCounter(const ErrorCounter&) = delete;
    ErrorCounter& operator=(const ErrorCounter&) = delete;

    void Write(const Engine::LogEntry& entry) override {
        if (entry.Level == Engine::LogLevel::Error) {
            ++Errors;
        }
        if (_previous != nullptr) {
            _previous->Write(entry);
        } else {
            fmt::print(stderr, "{}{}\n",
                       entry.Level == Engine::LogLevel::Error     ? "error: "
                       : entry.Level == Engine::LogLevel::Warning ? "warning: "
                                                                  : "",
                       entry.Message);
        }
    }

    int Errors = 0;

  private:
    Engine::LogSink* _previous;
};

Sheetloomr* LoadTableList(const fs::path& assets) {
    Engine::Application::SetAssetsPath(assets.string());
    return Sheetloomr::Instance();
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
    if (why = Engine::DataFolder::Create(options.DataFolder); !why.empty()) {
        Engine::Log::Error("{}", why);
        return 2;
    }
    Engine::Application::SetPersistentDataPath(options.DataFolder.string());
    Engine::Application::SetPlaying(false);

    const StopSignals stop;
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
