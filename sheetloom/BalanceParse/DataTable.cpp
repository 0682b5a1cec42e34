#include "sheetloom/BalanceParse/DataTable.h"

namespace Sheetloom::BalanceParse {

void DataTable::AddRow(std::unique_ptr<DataRow> row) {
    row->Index = _rowsRead++;
    row->Table = this;
    _rows.push_back(std::move(row));
}

const DataRow* DataTable::GetRow(int index) const {
    return index >= 0 && index < RowsCount() ? _rows[static_cast<std::size_t>(index)].get() : nullptr;
}

void DataTable::ClearCommentRows() {
    // A sheet of a header alone (or nothing) is left as it is, comments and all.
    if (RowsCount() < 2) {
        return;
    }
    // One pass, however many comment rows there are.
    std::erase_if(_rows, [&](const std::unique_ptr<DataRow>& row) {
        return row != _rows.front() && row->CellsCount() > 0 && row->GetCell(0)->IsComment();
    });
}

void DataTable::ClearCommentColumns() {
    if (RowsCount() < 2) {
        return;
    }
    const DataRow& header = *_rows.front();
    std::vector<int> comments;
    for (int k = 0; k < header.CellsCount(); ++k) {
        if (header.GetCell(k)->IsComment()) {
            comments.push_back(k);
        }
    }
    if (comments.empty()) {
        return;
    }
    for (auto& row : _rows) {
        row->RemoveCells(comments);
    }
}

}  // namespace Sheetloom::BalanceParse
