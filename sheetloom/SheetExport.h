#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sheetloom {

// The way back from the assets to the sheets: writes the sheets that would import into the current
// assets, so that values added to the JSON files (by hand, or by another tool) can be taken into the
// spreadsheets. Writes the key/value sheet of each target that has one, and one sheet per list
// field; the files are tab-separated UTF-8 with LF line ends, one per sheet, named after it.
class SheetExport {
  public:
    // Exports the listed tables (empty: all) of the assets folder into `to`. A sheet file already
    // there is only replaced with `force`, and then keeps its comment rows and columns
    // (SheetComments); without it nothing is written. 0 when every sheet was written; 1 when a value
    // cannot be written as a cell (a tab or a line end in a text) or a file cannot be written; 2 for a
    // request that cannot be done.
    static int Run(const std::filesystem::path& assets, const std::vector<std::string>& tables,
                   const std::filesystem::path& to, bool force);
};

}  // namespace Sheetloom
