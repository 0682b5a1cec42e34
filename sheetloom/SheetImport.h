#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sheetloom {

// The importer as the command line runs it: the user's exported sheets are copied into each table's
// folder in the data folder, the table is imported there (which deletes that folder), and the
// filled asset is written back to its JSON file. The user's export folder is only read.
class SheetImport {
  public:
    struct Options {
        // Tables to import; empty: every table.
        std::vector<std::string> Tables;
        // The folder of the exported sheets (*.csv).
        std::filesystem::path From;
        // The assets folder whose assets are imported and written.
        std::filesystem::path Assets;
        // The application's data folder, where the table folders are made.
        std::filesystem::path DataFolder;
    };

    // 0: every table imported without an error; 1: a table failed or an error was logged (the
    // assets of the tables that failed are not written); 2: the request itself cannot be done.
    static int Run(const Options& options);
    // The tables of the assets folder's table list, one line each; 2 without a table list.
    static int List(const std::filesystem::path& assets, std::string& out);
};

}  // namespace Sheetloom
