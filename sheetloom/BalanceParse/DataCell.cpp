/*
 * Builds a cell's label by swapping the closing bracket of its row's label for the cell's index.
 */
#include "sheetloom/BalanceParse/DataCell.h"

#include <fmt/core.h>

#include "sheetloom/BalanceParse/DataRow.h"

namespace Sheetloom::BalanceParse {

std::string DataCell::ToString() const {
    std::string row = Row != nullptr ? Row->ToString() : std::string("()");
    row.pop_back();
    return fmt::format("{}:{})", row, Index);
}

}  // namespace Sheetloom::BalanceParse
