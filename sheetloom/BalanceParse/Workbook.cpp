/*
 * Keeps a workbook's tables in the order they were added and finds them by a linear search on the
 * name.
 */
#include "sheetloom/BalanceParse/Workbook.h"

namespace Sheetloom::BalanceParse {

void Workbook::AddTable(std::unique_ptr<DataTable> table) {
    // Linked before the move, which leaves `table` null.
    table->Book = this;
    _tables.push_back(std::move(table));
}

const DataTable* Workbook::GetTable(std::string_view name) const {
    for (const auto& table : _tables) {
        if (table->Name == name) {
            return table.get();
        }
    }
    return nullptr;
}

}  // namespace Sheetloom::BalanceParse
