/*
 * Writes sheet texts to temporary files, reads them back through the real CSVReader, and flattens
 * rows and tables to vectors of strings that tests can compare with ==. The byte helpers also
 * serve tests that compare whole files.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sheetloom/BalanceParse/CSVReader.h"
#include "tests/testing/TempDir.h"

namespace SheetloomTests {

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    // Creating the parent lets callers name a folder that does not exist yet.
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as given; text mode on Windows would turn "\n" into "\r\n" and
    // spoil the line end tests.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sheets written as files ({name, text}: name.csv) and read back as one workbook.
inline std::unique_ptr<Sheetloom::BalanceParse::Workbook> ReadSheets(
    const std::vector<std::pair<std::string, std::string>>& sheets) {
    Testing::TempDir folder;
    std::vector<std::filesystem::path> files;
    for (const auto& [name, text] : sheets) {
        // Tables are expected in the order of this list, so the order of the sheets passed in
        // matters.
        files.push_back(folder / (name + ".csv"));
        WriteBytes(files.back(), text);
    }
    return Sheetloom::BalanceParse::CSVReader::ParseCSV("Book", files, '\t');
}

// The cells of a row as texts.
inline std::vector<std::string> Cells(const Sheetloom::BalanceParse::DataRow& row) {
    std::vector<std::string> cells;
    for (int i = 0; i < row.CellsCount(); ++i) {
        cells.push_back(row.GetCell(i)->RawData);
    }
    return cells;
}

inline std::vector<std::vector<std::string>> Rows(const Sheetloom::BalanceParse::DataTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < table.RowsCount(); ++i) {
        rows.push_back(Cells(*table.GetRow(i)));
    }
    return rows;
}

}  // namespace SheetloomTests
