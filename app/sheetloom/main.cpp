// sheetloom: imports the balance and the texts from spreadsheet exports into the game's assets.
//
//   sheetloom --list                      the tables and the assets they fill
//   sheetloom [TABLE...] --from DIR       imports the exported sheets (*.csv, tab-separated UTF-8)
//             [--assets DIR]              into this assets folder (default: the project's)
//             [--data-dir DIR]            staging the sheets in this data folder
//   sheetloom [TABLE...] --export-sheets DIR [--force]
//                                         writes the sheets that give the current assets
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Store/DataFolder.h"
#include "sheetloom/SheetExport.h"
#include "sheetloom/SheetImport.h"
#include "sheetloom/SheetloomTypes.h"

int main(int argc, char** argv) {
    CLI::App app{"sheetloom: imports the balance and the texts from spreadsheet exports into the assets."};
    bool list = false;
    Sheetloom::SheetImport::Options options;
    options.Assets = LAMPLIGHT_ASSETS_DIR;
    std::string dataDir;
    std::string exportTo;
    bool force = false;
    app.add_flag("--list", list, "List the tables and the assets they fill");
    app.add_option("tables", options.Tables, "Tables to import (default: all)");
    app.add_option("--from", options.From, "Folder of the exported sheets (*.csv); it is only read");
    app.add_option("--assets", options.Assets, "Assets folder to update")->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir, "Data folder the sheets are staged in");
    app.add_option("--export-sheets", exportTo,
                   "Write the sheets that give the current assets into this folder (to bring values added to "
                   "the JSON files into the spreadsheets)");
    app.add_flag("--force", force,
                 "With --export-sheets: replace sheets already in the folder, keeping their comment rows and "
                 "columns");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }

    Sheetloom::RegisterTypes();
    if (list) {
        std::string out;
        const int code = Sheetloom::SheetImport::List(options.Assets, out);
        std::fputs(out.c_str(), stdout);
        return code;
    }
    if (!exportTo.empty()) {
        return Sheetloom::SheetExport::Run(options.Assets, options.Tables, exportTo, force);
    }
    if (options.From.empty()) {
        std::fputs("sheetloom: --from DIR names the folder of the exported sheets (see --help)\n", stderr);
        return 2;
    }
    options.DataFolder = Engine::DataFolder::Locate(dataDir);
    if (options.DataFolder.empty()) {
        std::fputs("sheetloom: no data folder; name one with --data-dir\n", stderr);
        return 2;
    }
    return Sheetloom::SheetImport::Run(options);
}
