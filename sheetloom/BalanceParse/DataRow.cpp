/*
 * Takes over the cells of one line, numbers them and links each back to its row, so that a cell
 * can name its place in messages.
 */
#include "sheetloom/BalanceParse/DataRow.h"

#include <fmt/core.h>

#include "sheetloom/BalanceParse/DataTable.h"
#include "sheetloom/BalanceParse/Workbook.h"

namespace Sheetloom::BalanceParse {

DataRow::DataRow(std::vector<DataCell> cells) {
    _cells.reserve(cells.size());
    for (DataCell& cell : cells) {
        auto owned = std::make_unique<DataCell>(std::move(cell));
        owned->Index = static_cast<int>(_cells.size());
        // Copying a row is deleted, so it stays at this address and the pointer holds while the
        // row lives.
        owned->Row = this;
        _cells.push_back(std::move(owned));
    }
}

const DataCell* DataRow::GetCell(int index) const {
    return index >= 0 && index < CellsCount() ? _cells[static_cast<std::size_t>(index)].get() : nullptr;
}

int DataRow::GetCommentCellIndex() const {
    for (int i = 0; i < CellsCount(); ++i) {
        if (_cells[static_cast<std::size_t>(i)]->IsComment()) {
            return i;
        }
    }
    return -1;
}

void DataRow::RemoveCellAt(int cellIndex) {
    if (cellIndex >= 0 && cellIndex < CellsCount()) {
        // Later cells move down one place but keep their Index, which still names the column in
        // the file.
        _cells.erase(_cells.begin() + cellIndex);
    }
}

std::string DataRow::ToString() const {
    // Without a table both names stay empty, as in (::0).
    const DataTable* table = Table;
    const Workbook* book = table != nullptr ? table->Book : nullptr;
    return fmt::format("({}:{}:{})", book != nullptr ? book->Name : "", table != nullptr ? table->Name : "",
                       Index);
}

}  // namespace Sheetloom::BalanceParse
