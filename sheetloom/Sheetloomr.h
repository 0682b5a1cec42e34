#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Resources/Asset.h"
#include "korvel/Tools/SingletonSettingsAsset.h"

namespace Sheetloom {

// The tables the balance import knows, read from assets/Sheetloomr.json: each names the settings
// asset its sheets fill. A table's sheets are exported (one tab-separated UTF-8 file per sheet,
// named after the sheet, "*.csv") into the folder "~<Name>" of the application's data folder; an
// import reads them into that asset and deletes the folder.
class Sheetloomr final : public Korvel::Tools::SingletonSettingsAsset<Sheetloomr> {
  public:
    struct TableInfo {
        // The table's name: also the name of its workbook and of its folder.
        std::string Name;
        // The settings asset the sheets fill.
        Engine::Ref<Engine::Asset> TargetAsset;
        // Where the spreadsheet lives, for the people who edit it.
        std::string SpreadSheetLink;

        template <class V>
        void Fields(V& v) {
            v("Name", Name);
            v("TargetAsset", TargetAsset);
            v("SpreadSheetLink", SpreadSheetLink);
        }
    };

    std::string_view TypeName() const override { return "Sheetloomr"; }
    void Fields(Engine::FieldVisitor& v) override;

    // Imports every table, in list order.
    void ParseAllTables();
    // Imports the first table of that name (case counts). True when its sheets were read and
    // imported; false when there is no such table, no folder, a sheet that cannot be read (the
    // folder is then kept), or an import that stopped.
    bool ParseTable(std::string_view tableName);
    // The tables' names in list order.
    std::vector<std::string> GetTableNames() const;
    // The table of that name, or null.
    const TableInfo* GetTableInfo(std::string_view tableName) const;

    // Whether a table's name can name its folder: not empty, no "/", "\\" or NUL, not "." or "..". The
    // folder is deleted after the import, so a name reaching outside the data folder is refused.
    static bool IsPlainTableName(std::string_view tableName);
    // The folder a table's sheets are read from: the data folder, "/", "~" and the table's name.
    static std::string TableFolder(std::string_view tableName);
    // The sheet exports of a folder: its files ending in ".csv" (any letter case), by name.
    static std::vector<std::filesystem::path> SheetFiles(const std::filesystem::path& folder);

  private:
    // For downloading the spreadsheet, which this build does not do: left empty. Never commit
    // real credentials here.
    std::string _credentials;
    std::string _applicationName;
    std::vector<TableInfo> _tableInfos;
};

}  // namespace Sheetloom
