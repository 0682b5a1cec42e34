/*
 * Walks a record's fields, finds a sheet for each and writes the cells into the fields through
 * their runtime types. Import picks a reader by the field's type: numeric lists and arrays go
 * through SeriesValues, record lists through GetEntityListFromSheet and CreateEntityFromRow, other
 * lists take one value per row. A field without a sheet is searched as a nested record. The
 * key/value sheet is applied after the lists, and the hook runs last, when both are in place.
 */
#include "sheetloom/BalanceParse/ValuesImporter.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Core/NumberCast.h"
#include "engine/Resources/Asset.h"
#include "sheetloom/BalanceParse/ByteFloatPair.h"
#include "sheetloom/BalanceParse/ConstantsPair.h"
#include "sheetloom/BalanceParse/EntityConverter.h"
#include "sheetloom/BalanceParse/GameBalanceTools.h"

namespace Sheetloom::BalanceParse {
namespace {

using Engine::FieldKind;
using Engine::FieldRef;
using Engine::FieldType;

// Keeps an absent cell (nullopt) apart from a cell whose text is empty, as Convert takes both.
std::optional<std::string_view> TextOf(const DataCell* cell) {
    if (cell == nullptr) {
        return std::nullopt;
    }
    return std::string_view(cell->StringValue());
}

// Appends one element to a list field and returns it.
void* Append(FieldRef list) {
    const std::size_t count = list.Type->Count(list.Address);
    list.Type->Resize(list.Address, count + 1);
    return list.Type->ElementAt(list.Address, count);
}

bool IsNumberOf(const FieldType& type, Engine::NumberKind kind) {
    return type.Kind == FieldKind::Number && type.Number == kind;
}

// Stores a series into a list field, or into a fixed array as far as it goes (the rest keeps its
// values, as when such an array is read from a file).
template <class T>
void StoreSeries(const std::vector<T>& values, FieldRef field) {
    if (field.Type->Kind == FieldKind::List) {
        field.Type->Resize(field.Address, 0);
        field.Type->Resize(field.Address, values.size());
    }
    // A fixed array of 3 takes the first three values of a series of 5; an array of 5 given 3
    // values keeps its last two.
    const std::size_t count = std::min(values.size(), field.Type->Count(field.Address));
    // T has to be the field's element type, because the untyped element address is cast to it.
    // Import checks the number kind before each call.
    for (std::size_t i = 0; i < count; ++i) {
        *static_cast<T*>(field.Type->ElementAt(field.Address, i)) = values[i];
    }
}

// A list of plain values (not records) from a sheet: one value per data row, from its first cell.
void GetValueListFromSheet(const DataTable& table, FieldRef list) {
    list.Type->Resize(list.Address, 0);
    // Row 0 is the header. Skipped rows add no element, so list indexes can differ from row
    // numbers.
    for (int i = 1; i < table.RowsCount(); ++i) {
        const DataCell* first = table.GetRow(i)->GetCell(0);
        if (first == nullptr || first->IsBlank() || first->IsComment()) {
            continue;
        }
        EntityConverter::Convert(*list.Type->Element, TextOf(first), Append(list));
    }
}

// Only the first key matters here; the values follow row order. Keys 1, 2, 5 with values 10, 20,
// 30 give 0, 10, 20, 30, whereas GameBalanceTools::ToFloatArray places values by key and refuses
// such a gap.
std::vector<float> SeriesValues(const DataTable& table) {
    std::vector<ByteFloatPair> pairs = ValuesImporter::GetEntityListFromSheet<ByteFloatPair>(table);
    if (!pairs.empty() && pairs.front().key != 0) {
        pairs.insert(pairs.begin(), ByteFloatPair{});
    }
    std::vector<float> values;
    values.reserve(pairs.size());
    for (const ByteFloatPair& pair : pairs) {
        values.push_back(pair.value);
    }
    return values;
}

}  // namespace

int ValuesImporter::Import(Engine::Asset* target, const Workbook& book) {
    if (target == nullptr) {
        return 0;
    }
    return Import(ImportRecord::Of(*target), book);
}

int ValuesImporter::Import(const ImportRecord& target, const Workbook& book) {
    // Also ends the recursion for fields that are not records and for empty shared records, which
    // arrive here with a null address.
    if (target.Address == nullptr) {
        return 0;
    }
    int count = 0;
    for (const RecordField& field : target.Fields()) {
        const FieldType& type = *field.Field.Type;
        // Numbers, bools and enums come from the key/value sheet below; references point at other
        // assets, which this import does not change; vectors and the like are values too.
        if (type.Kind == FieldKind::Bool || type.Kind == FieldKind::Number || type.Kind == FieldKind::Enum ||
            type.Kind == FieldKind::Other) {
            continue;
        }
        const ImportRecord nested =
            type.Kind == FieldKind::Record ? ImportRecord::Of(field.Field) : ImportRecord{};
        // Skips the whole nested record: neither a sheet of its own nor the sheets of its fields
        // are looked up.
        if (nested.Address != nullptr && nested.Attributes().SkipTable) {
            continue;
        }
        // A sheet with the field's own name wins over the one named by the attribute.
        const DataTable* sheet = book.GetTable(field.Name);
        if (sheet == nullptr && !field.Attributes.TableSheetName.empty()) {
            sheet = book.GetTable(field.Attributes.TableSheetName);
        }
        if (sheet == nullptr) {
            // Sheets found inside a nested record count toward this target's total as well, so
            // they help to reach the threshold for its hook. The nested record's own hook, if it
            // is due, has already run by then.
            count += Import(nested, book);
            continue;
        }
        if (type.Kind == FieldKind::List) {
            const FieldType& element = *type.Element;
            if (IsNumberOf(element, Engine::NumberKind::Float)) {
                StoreSeries(TryGetFloatValuesFromSheet(*sheet), field.Field);
            } else if (IsNumberOf(element, Engine::NumberKind::Int32)) {
                StoreSeries(TryGetIntValuesFromSheet(*sheet), field.Field);
            } else if (element.Kind == FieldKind::Record) {
                GetEntityListFromSheet(*sheet, field.Field);
            } else {
                GetValueListFromSheet(*sheet, field.Field);
            }
            // The sheet counts even when none of its rows gave a value.
            ++count;
        } else if (type.Kind == FieldKind::Array && IsNumberOf(*type.Element, Engine::NumberKind::Float)) {
            StoreSeries(TryGetFloatValuesFromSheet(*sheet), field.Field);
            ++count;
        } else if (type.Kind == FieldKind::Array && IsNumberOf(*type.Element, Engine::NumberKind::Int32)) {
            StoreSeries(TryGetIntValuesFromSheet(*sheet), field.Field);
            ++count;
        }
    }
    count += CheckIfCanParseWholeSheet(target, book);
    // One sheet alone does not run the hook: a target is done once its constants and at least one
    // list have come in.
    if (count >= 2 && target.OnParsed != nullptr) {
        target.OnParsed(target.Address);
    }
    return count;
}

int ValuesImporter::CheckIfCanParseWholeSheet(const ImportRecord& target, const Workbook& book) {
    const std::string_view sheetName = target.Attributes().TableSheetName;
    const DataTable* sheet = sheetName.empty() ? nullptr : book.GetTable(sheetName);
    if (sheet == nullptr) {
        return 0;
    }
    // The key/value sheet is read like any other record sheet, with ConstantsPair as the record,
    // so the same header and row-skipping rules hold for it.
    GameBalanceTools::ApplyValuesToObject(GetEntityListFromSheet<ConstantsPair>(*sheet), target);
    return 1;
}

void ValuesImporter::GetEntityListFromSheet(const DataTable& table, FieldRef list) {
    // The element must be a record, as its fields are listed through ImportRecord::Of, which
    // asserts the same.
    assert(list.Type->Kind == FieldKind::List && list.Type->Element->Kind == FieldKind::Record);
    list.Type->Resize(list.Address, 0);
    const DataRow* header = table.GetRow(0);
    std::vector<std::string> columnNames;
    // The first blank or comment cell ends the header, so names to its right are ignored. Without
    // a header row the names stay empty, and the check below falls back on declaration order.
    for (int i = 0; header != nullptr && i < header->CellsCount(); ++i) {
        const DataCell* cell = header->GetCell(i);
        if (cell->IsBlank() || cell->IsComment()) {
            break;
        }
        columnNames.push_back(cell->StringValue());
    }

    // The check waits for the first data row because listing the fields takes an existing element;
    // its result then holds for the remaining rows.
    bool columnsChecked = false;
    for (int i = 1; i < table.RowsCount(); ++i) {
        const DataRow& row = *table.GetRow(i);
        const DataCell* first = row.GetCell(0);
        if (first == nullptr || first->IsBlank() || first->IsComment()) {
            continue;
        }
        // Built anew for each row: the next Append may move the list's elements, which would leave
        // an older record address dangling.
        FieldRef element{Append(list), list.Type->Element};
        const ImportRecord entity = ImportRecord::Of(element);
        if (!columnsChecked) {
            // A header that does not name every field is only a header: the cells then follow the
            // fields' declaration order.
            std::vector<std::string> fieldNames;
            for (const RecordField& field : entity.Fields()) {
                fieldNames.push_back(field.Name);
            }
            // For fields key and value, the header "value, key" is kept and matched by name, while
            // "id, value" lacks key and is replaced by "key, value". Fields with SkipTableValue
            // are checked too, so a header that leaves one out also switches to declaration order;
            // that field still takes no cell.
            const bool allNamed =
                std::all_of(fieldNames.begin(), fieldNames.end(), [&](const std::string& name) {
                    return std::find(columnNames.begin(), columnNames.end(), name) != columnNames.end();
                });
            if (!allNamed) {
                columnNames = std::move(fieldNames);
            }
            columnsChecked = true;
        }
        CreateEntityFromRow(row, columnNames, entity);
    }
}

void ValuesImporter::CreateEntityFromRow(const DataRow& row, const std::vector<std::string>& columnNames,
                                         const ImportRecord& entity) {
    const std::vector<RecordField> fields = entity.Fields();
    // Counts the cells used so far, separately from the position in columnNames, since a column
    // may take no cell, one, or several.
    int cellIndex = 0;
    for (const std::string& columnName : columnNames) {
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const RecordField& f) { return f.Name == columnName; });
        // A column for no field, or for a field kept out of rows, takes no cell: the next field
        // reads the same one.
        if (field == fields.end() || field->Attributes.SkipTableValue) {
            continue;
        }
        const FieldRef target = field->Field;
        const FieldType& type = *target.Type;
        if (type.Kind == FieldKind::List && field->Attributes.Repetitive) {
            const Engine::RepetitiveTableValuesAttribute repeat = field->Attributes.RepetitiveValues;
            type.Resize(target.Address, 0);
            if (repeat.InsertDefault) {
                // This extra element comes from empty text, not from the row, so the value of the
                // first cell lands at index 1.
                EntityConverter::Convert(*type.Element, std::string_view(), Append(target));
            }
            // With cellIndex 2, Count 3 and a row of 4 cells, end is 4: cells 2 and 3 are read and
            // the list gets two elements from the row.
            const int end = std::min(cellIndex + repeat.Count, row.CellsCount());
            for (int i = cellIndex; i < end; ++i) {
                EntityConverter::Convert(*type.Element, TextOf(row.GetCell(i)), Append(target));
            }
            // Advances by the full Count even when the row was shorter, so that the fields after
            // it keep their columns.
            cellIndex += repeat.Count;
        } else if (type.Kind == FieldKind::List) {
            ReadListFromCell(row.GetCell(cellIndex), target);
            ++cellIndex;
        } else {
            EntityConverter::Convert(type, TextOf(row.GetCell(cellIndex)), target.Address);
            ++cellIndex;
        }
    }
}

void ValuesImporter::ReadListFromCell(const DataCell* cell, FieldRef list) {
    list.Type->Resize(list.Address, 0);
    // A blank cell means an empty list, not a list with one default element.
    if (cell == nullptr || cell->IsBlank()) {
        return;
    }
    const std::string_view text = cell->StringValue();
    std::size_t begin = 0;
    // Every separator starts another piece, so "1;" gives two elements, the second from empty
    // text. The comma separates here too: "1,5" becomes 1 and 5, although a single number field
    // would read it as 1.5. After a final separator begin equals the text's length, which substr
    // still accepts.
    for (;;) {
        const std::size_t end = text.find_first_of(";,", begin);
        std::string_view piece =
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        // One blank after a separator is how people write lists ("1; 2"); only that one goes.
        if (!piece.empty() && piece.front() == ' ') {
            piece.remove_prefix(1);
        }
        EntityConverter::Convert(*list.Type->Element, piece, Append(list));
        if (end == std::string_view::npos) {
            return;
        }
        begin = end + 1;
    }
}

std::vector<float> ValuesImporter::TryGetFloatValuesFromSheet(const DataTable& table) {
    return SeriesValues(table);
}

std::vector<std::int32_t> ValuesImporter::TryGetIntValuesFromSheet(const DataTable& table) {
    std::vector<std::int32_t> values;
    // Integers pass through float, which holds whole numbers exactly only up to 16777216. The cast
    // drops the fraction, so 3.5 gives 3, while an integer field set through Convert would get 4.
    for (const float value : SeriesValues(table)) {
        values.push_back(Engine::SaturatingToInt32(static_cast<double>(value)));
    }
    return values;
}

}  // namespace Sheetloom::BalanceParse
