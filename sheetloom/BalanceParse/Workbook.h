#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheetloom/BalanceParse/DataTable.h"

namespace Sheetloom::BalanceParse {

// The sheets of one spreadsheet, read from its exported files.
class Workbook {
  public:
    explicit Workbook(std::string name) : Name(std::move(name)) {}
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    std::string Name;

    // Takes the table and links it to this workbook.
    void AddTable(std::unique_ptr<DataTable> table);
    const std::vector<std::unique_ptr<DataTable>>& Tables() const { return _tables; }
    // The first table of exactly this name (case counts), or null.
    const DataTable* GetTable(std::string_view name) const;

  private:
    std::vector<std::unique_ptr<DataTable>> _tables;
};

}  // namespace Sheetloom::BalanceParse
