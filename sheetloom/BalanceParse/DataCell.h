#pragma once

#include <string>

namespace Sheetloom::BalanceParse {

class DataRow;

// One cell of a sheet: exactly the text between two separators.
class DataCell {
  public:
    explicit DataCell(std::string data) : RawData(std::move(data)) {}

    // Its place in the row when the row was read; not renumbered when comment columns go.
    int Index = 0;
    DataRow* Row = nullptr;
    std::string RawData;

    bool IsBlank() const { return RawData.empty(); }
    // A cell starting with "#" marks a comment row (as a row's first cell) or a comment column (in
    // the header).
    bool IsComment() const { return !RawData.empty() && RawData.front() == '#'; }
    const std::string& StringValue() const { return RawData; }

    // (workbook:table:row:cell)
    std::string ToString() const;
};

}  // namespace Sheetloom::BalanceParse
