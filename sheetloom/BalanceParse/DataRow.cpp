/*
 * Gives the cells of one sheet line their numbers and a pointer back to the row, then looks them
 * up or drops them. Methods take a cell's current position, which differs from its Index once a
 * cell before it has been removed.
 */
#include "sheetloom/BalanceParse/DataRow.h"

#include <fmt/core.h>

#include "sheetloom/BalanceParse/DataTable.h"
#include "sheetloom/BalanceParse/Workbook.h"

namespace Sheetloom::BalanceParse {

DataRow::DataRow(std::vector<DataCell> cells) : _cells(std::move(cells)) {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        _cells[i].Index = static_cast<int>(i);
        _cells[i].Row = this;
    }
}

const DataCell* DataRow::GetCell(int index) const {
    return index >= 0 && index < CellsCount() ? &_cells[static_cast<std::size_t>(index)] : nullptr;
}

int DataRow::GetCommentCellIndex() const {
    for (int i = 0; i < CellsCount(); ++i) {
        if (_cells[static_cast<std::size_t>(i)].IsComment()) {
            return i;
        }
    }
    return -1;
}

void DataRow::RemoveCellAt(int cellIndex) {
    if (cellIndex >= 0 && cellIndex < CellsCount()) {
        _cells.erase(_cells.begin() + cellIndex);
    }
}

// Walks cells and indices side by side, which is why the indices must ascend: {1, 3} on five cells
// keeps 0, 2 and 4. Kept cells move over with their old Index and Row.
void DataRow::RemoveCells(const std::vector<int>& cellIndices) {
    std::vector<DataCell> kept;
    kept.reserve(_cells.size());
    auto removed = cellIndices.begin();
    for (int i = 0; i < CellsCount(); ++i) {
        // Skips negative and repeated indices, which would otherwise block the later ones.
        while (removed != cellIndices.end() && *removed < i) {
            ++removed;
        }
        if (removed == cellIndices.end() || *removed != i) {
            kept.push_back(std::move(_cells[static_cast<std::size_t>(i)]));
        }
    }
    _cells = std::move(kept);
}

// Without a table or workbook that part stays empty, as in "(::3)".
std::string DataRow::ToString() const {
    const DataTable* table = Table;
    const Workbook* book = table != nullptr ? table->Book : nullptr;
    return fmt::format("({}:{}:{})", book != nullptr ? book->Name : "", table != nullptr ? table->Name : "",
                       Index);
}

}  // namespace Sheetloom::BalanceParse
