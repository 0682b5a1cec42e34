#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// Marks for the balance-sheet importer, declared where a record lists its fields. The JSON reader,
// the writer and copying ignore them.
//
//     template <class V> void Fields(V& v) {
//         v.TypeAttributes(Engine::TableSheetNameAttribute{"Constants"});
//         v("Translations", Translations, Engine::RepetitiveTableValuesAttribute{2, false});
//     }

// On a record: the name of its key/value sheet. On a field: a second name its sheet is found under.
struct TableSheetNameAttribute {
    std::string_view TableName;
};
// On a record: fields of this type are never imported.
struct SkipTableAttribute {};
// On a field of a row record: the field is not read from the row and takes no cell.
struct SkipTableValueAttribute {};
// On a list field of a row record: the list is read from Count cells in a row instead of one cell;
// with InsertDefault a default element comes first.
struct RepetitiveTableValuesAttribute {
    std::int32_t Count = 0;
    bool InsertDefault = false;
};

// The attributes of one field, as the visitor hands them on.
struct FieldAttributes {
    std::string_view TableSheetName;  // empty: none
    bool SkipTableValue = false;
    bool Repetitive = false;
    RepetitiveTableValuesAttribute RepetitiveValues;

    void Add(const TableSheetNameAttribute& a) { TableSheetName = a.TableName; }
    void Add(const SkipTableValueAttribute&) { SkipTableValue = true; }
    void Add(const RepetitiveTableValuesAttribute& a) {
        Repetitive = true;
        RepetitiveValues = a;
    }
};

// The attributes of a record type.
struct TypeAttributes {
    std::string_view TableSheetName;  // empty: none
    bool SkipTable = false;

    void Add(const TableSheetNameAttribute& a) { TableSheetName = a.TableName; }
    void Add(const SkipTableAttribute&) { SkipTable = true; }
};

}  // namespace Engine
