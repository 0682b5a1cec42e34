#include "sheetloom/SheetImport.h"

#include <fmt/core.h>

#include <memory>
#include <system_error>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Store/DataFolder.h"
#include "sheetloom/AssetWriter.h"
#include "sheetloom/AssetsFolder.h"
#include "sheetloom/Sheetloomr.h"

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

// Imports one table; true when its asset was imported and written (or already held those values).
bool ImportTable(Sheetloomr& tables, const std::string& name, const std::vector<fs::path>& sheets,
                 const AssetsFolder& assets) {
    const fs::path staging = Sheetloomr::TableFolder(name);
    std::error_code error;
    if (fs::exists(staging, error)) {
        Engine::Log::Error(
            "{}: the folder \"{}\" is already there (left by an earlier import?); import or "
            "remove it first",
            name, staging.string());
        return false;
    }
    fs::create_directories(staging, error);
    for (const fs::path& sheet : sheets) {
        if (!error) {
            fs::copy_file(sheet, staging / sheet.filename(), error);
        }
    }
    if (error) {
        Engine::Log::Error("{}: cannot copy the sheets into \"{}\": {}", name, staging.string(),
                           error.message());
        fs::remove_all(staging, error);
        return false;
    }

    const bool imported = tables.ParseTable(name);
    // The folder is this run's copy: one that a failed import left behind goes too.
    fs::remove_all(staging, error);
    if (!imported) {
        Engine::Log::Error("{}: not imported; its asset is left as it was", name);
        return false;
    }

    Engine::Asset* target = tables.GetTableInfo(name)->TargetAsset.Get();
    if (target == nullptr) {
        Engine::Log::Error("{}: the table names no target asset", name);
        return false;
    }
    const std::string relative = target->Path() + ".json";
    const std::string file = (assets.Path() / relative).string();
    std::string why;
    switch (AssetWriter::Write(*target, assets, relative, why)) {
        case AssetWriter::Result::Unchanged:
            Engine::Log::Info("{}: {} already holds these values", name, file);
            return true;
        case AssetWriter::Result::Written:
            Engine::Log::Info("{}: wrote {}", name, file);
            return true;
        case AssetWriter::Result::Failed:
            break;
    }
    Engine::Log::Error("{}: {}", name, why);
    return false;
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

    int failed = 0;
    for (const std::string& name : names) {
        if (!ImportTable(*tables, name, sheets, *assets)) {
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
