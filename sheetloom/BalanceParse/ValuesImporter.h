#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"
#include "sheetloom/BalanceParse/ImportRecord.h"
#include "sheetloom/BalanceParse/Workbook.h"

namespace Engine {
class Asset;
}

namespace Sheetloom::BalanceParse {

// Fills a settings asset from a workbook by names: a sheet named after a list field (or after the
// field's TableSheetName) replaces the list with one record per row, or with the numbers of a
// numeric series; the record's own TableSheetName names a key/value sheet whose rows set fields by
// name; fields with neither are searched for sheets of their own. Cells are converted with
// EntityConverter, so a bad cell logs its error and the import goes on with the default.
//
// Rows: row 0 is the header. When it names every field of the record its columns are matched by
// name, in its order; otherwise the cells are taken in field declaration order. Rows whose first
// cell is blank or a comment are skipped. A header column naming no field takes no cell.
class ValuesImporter {
  public:
    // The number of sheets imported into the target and its nested records. When it is 2 or more
    // the target's OnParsed hook runs (for IParsable assets). A null target gives 0.
    static int Import(Engine::Asset* target, const Workbook& book);
    static int Import(const ImportRecord& target, const Workbook& book);

    // Replaces the list field `list` (a std::vector of records) with one record per data row.
    static void GetEntityListFromSheet(const DataTable& table, Engine::FieldRef list);
    template <class T>
    static std::vector<T> GetEntityListFromSheet(const DataTable& table) {
        std::vector<T> list;
        GetEntityListFromSheet(table, {&list, &Engine::FieldTypeOf<std::vector<T>>()});
        return list;
    }

    // The numbers of a numeric series sheet (columns key, value) in row order, with a 0 in front
    // when the first key is not 0.
    static std::vector<float> TryGetFloatValuesFromSheet(const DataTable& table);
    // The same, each number truncated toward zero.
    static std::vector<std::int32_t> TryGetIntValuesFromSheet(const DataTable& table);

    // 1 when the target's key/value sheet (its type's TableSheetName) was found and applied, else 0.
    static int CheckIfCanParseWholeSheet(const ImportRecord& target, const Workbook& book);

    // Fills a record from one row; the header's column names say which cell goes to which field.
    static void CreateEntityFromRow(const DataRow& row, const std::vector<std::string>& columnNames,
                                    const ImportRecord& entity);
    // Replaces a list field with the values of one cell: "1; 2,3" gives 1, 2, 3.
    static void ReadListFromCell(const DataCell* cell, Engine::FieldRef list);
};

}  // namespace Sheetloom::BalanceParse
