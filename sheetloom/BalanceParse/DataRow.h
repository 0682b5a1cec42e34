#pragma once

#include <string>
#include <vector>

#include "sheetloom/BalanceParse/DataCell.h"

namespace Sheetloom::BalanceParse {

class DataTable;

// One line of a sheet, split into its cells.
class DataRow {
  public:
    explicit DataRow(std::vector<DataCell> cells);
    DataRow(const DataRow&) = delete;
    DataRow& operator=(const DataRow&) = delete;

    // Its place in the table when it was added (0: the header); not renumbered when comment rows go.
    int Index = 0;
    DataTable* Table = nullptr;

    int CellsCount() const { return static_cast<int>(_cells.size()); }
    // The cell, or null when the row has no such cell.
    const DataCell* GetCell(int index) const;
    // The index of the first comment cell, or -1.
    int GetCommentCellIndex() const;
    // Does nothing for an index out of range.
    void RemoveCellAt(int cellIndex);
    // Removes the cells at these indices (ascending; those out of range are passed over) in one pass.
    void RemoveCells(const std::vector<int>& cellIndices);

    // (workbook:table:row)
    std::string ToString() const;

  private:
    // Each cell points back at its row, which never moves.
    std::vector<DataCell> _cells;
};

}  // namespace Sheetloom::BalanceParse
