/*
 * Imports tables of tab-separated sheets into settings assets. A name is looked up in the list,
 * checked, and turned into a folder path; the folder's sheets are gathered in sorted order, parsed
 * into one book, and written into the table's target asset. The folder is removed only after that
 * succeeds, so an earlier failure leaves the sheets in place for another run.
 */
#include "sheetloom/Sheetloomr.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Serialization/FieldVisitor.h"
#include "sheetloom/BalanceParse/CSVReader.h"
#include "sheetloom/BalanceParse/ValuesImporter.h"

namespace Sheetloom {
namespace fs = std::filesystem;

void Sheetloomr::Fields(Engine::FieldVisitor& v) {
    v("_credentials", _credentials);
    v("_applicationName", _applicationName);
    v("_tableInfos", _tableInfos);
}

// The result of each table is ignored, so one that returns false does not keep later ones from
// being imported.
void Sheetloomr::ParseAllTables() {
    for (const TableInfo& info : _tableInfos) {
        ParseTable(info.Name);
    }
}

bool Sheetloomr::ParseTable(std::string_view tableName) {
    const TableInfo* info = GetTableInfo(tableName);
    if (info == nullptr) {
        Engine::Log::Error("Can't parse null table info");
        return false;
    }
    if (!IsPlainTableName(info->Name)) {
        Engine::Log::Error("Table name \"{}\" is not a plain name; the import needs one for its folder",
                           info->Name);
        return false;
    }
    const std::string folder = TableFolder(info->Name);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        Engine::Log::Error("Directory \"{}\" not found", folder);
        return false;
    }
    const auto book = BalanceParse::CSVReader::ParseCSV(info->Name, SheetFiles(folder), '\t');
    if (book == nullptr) {
        return false;
    }
    try {
        BalanceParse::ValuesImporter::Import(info->TargetAsset.Get(), *book);
    } catch (const std::exception& e) {
        // A value that refused to be built (a class made from text); the sheets stay for a retry.
        Engine::Log::Error("{}", e.what());
        return false;
    }
    // The asset is already filled here, so a folder that cannot be deleted earns a warning and the
    // result stays true.
    fs::remove_all(folder, error);
    if (error) {
        Engine::Log::Warning("Directory \"{}\" could not be deleted: {}", folder, error.message());
    }
    Engine::Log::Info("{} parsed", info->Name);
    return true;
}

std::vector<std::string> Sheetloomr::GetTableNames() const {
    std::vector<std::string> names;
    for (const TableInfo& info : _tableInfos) {
        names.push_back(info.Name);
    }
    return names;
}

// The pointer leads into _tableInfos itself, so it holds only while that list is unchanged.
const Sheetloomr::TableInfo* Sheetloomr::GetTableInfo(std::string_view tableName) const {
    const auto info = std::find_if(_tableInfos.begin(), _tableInfos.end(),
                                   [&](const TableInfo& i) { return i.Name == tableName; });
    return info != _tableInfos.end() ? &*info : nullptr;
}

std::vector<fs::path> Sheetloomr::SheetFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // "Units.CSV" passes as ".csv", while ".import.lock" has the extension ".lock" and is
        // skipped, as is a directory named "old.csv".
        if (extension == ".csv" && entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    // By name, so that every run reads them in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

// The length 3 keeps the NUL in the searched set; without it the view would end before the NUL and
// hold two characters.
bool Sheetloomr::IsPlainTableName(std::string_view tableName) {
    return !tableName.empty() &&
           tableName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           tableName != "." && tableName != "..";
}

std::string Sheetloomr::TableFolder(std::string_view tableName) {
    return Engine::Application::PersistentDataPath() + "/~" + std::string(tableName);
}

}  // namespace Sheetloom
