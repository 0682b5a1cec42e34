/*
 * Keeps the rows of a sheet, numbers them as they are added and filters out comments, with row 0
 * as the header.
 */
#include "sheetloom/BalanceParse/DataTable.h"

namespace Sheetloom::BalanceParse {

void DataTable::AddRow(std::unique_ptr<DataRow> row) {
    row->Index = RowsCount();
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
    // Going backwards keeps the indices still to be visited valid after an erase; stopping at 1
    // spares the header.
    for (int i = RowsCount() - 1; i >= 1; --i) {
        const DataRow& row = *_rows[static_cast<std::size_t>(i)];
        if (row.CellsCount() > 0 && row.GetCell(0)->IsComment()) {
            _rows.erase(_rows.begin() + i);
        }
    }
}

void DataTable::ClearCommentColumns() {
    if (RowsCount() < 2) {
        return;
    }
    DataRow& header = *_rows.front();
    // Each removal shifts the later columns, so the header is searched again; rows too short to
    // have column k are left alone.
    for (int k = header.GetCommentCellIndex(); k >= 0; k = header.GetCommentCellIndex()) {
        for (auto& row : _rows) {
            row->RemoveCellAt(k);
        }
    }
}

}  // namespace Sheetloom::BalanceParse
