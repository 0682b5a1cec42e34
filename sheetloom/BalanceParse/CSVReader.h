#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sheetloom/BalanceParse/Workbook.h"

namespace Sheetloom::BalanceParse {

// Reads exported sheets: one UTF-8 text file per sheet (a byte-order mark is allowed), one row per
// line (LF, CR or CR LF), cells split at every separator, no quoting and no trimming. Comment rows
// (first cell starting with "#", the header excepted) and comment columns (header cell starting
// with "#") are dropped.
class CSVReader {
  public:
    // The largest sheet file read: twice the largest asset the game reads, room for a sheet's
    // comments beside its values. It bounds the time and memory an import takes.
    static constexpr std::size_t kMaximumSheetSize = std::size_t{8} << 20;

    // Why a sheet larger than kMaximumSheetSize is refused, after the file's name.
    static std::string SizeProblem();

    // The files become tables in the order given, each named after its file. A file that cannot be
    // read, is too large, or is not UTF-8 (a UTF-16 "Unicode Text" export, a Windows-1252 one), stops the
    // read: one error names the file, the line and what the text looks like, and the result is null.
    static std::unique_ptr<Workbook> ParseCSV(const std::string& workbookName,
                                              const std::vector<std::filesystem::path>& files,
                                              char valuesSeparator);
};

}  // namespace Sheetloom::BalanceParse
