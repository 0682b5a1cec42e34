#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sheetloom/BalanceParse/DataRow.h"

namespace Sheetloom::BalanceParse {

class Workbook;

// One sheet: its rows, the header first.
class DataTable {
  public:
    explicit DataTable(std::string name) : Name(std::move(name)) {}
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    // The sheet file's name without folder and extension.
    std::string Name;
    // The workbook holding the table.
    Workbook* Book = nullptr;

    // Appends the row: its index becomes its place among the rows read (added or passed over).
    void AddRow(std::unique_ptr<DataRow> row);
    // Counts a comment row that the reader passes over instead of adding it, which ClearCommentRows
    // would drop: the rows after it keep their places in the sheet as their indices.
    void PassOverCommentRow() { ++_rowsRead; }
    int RowsCount() const { return static_cast<int>(_rows.size()); }
    // The row, or null when there is no such row.
    const DataRow* GetRow(int index) const;

    // Drops every row after the header whose first cell is a comment.
    void ClearCommentRows();
    // Drops from every row each column whose header cell is a comment.
    void ClearCommentColumns();

    // "<name> table"
    std::string ToString() const { return Name + " table"; }

  private:
    std::vector<std::unique_ptr<DataRow>> _rows;
    int _rowsRead = 0;
};

}  // namespace Sheetloom::BalanceParse
