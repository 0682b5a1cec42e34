/*
 * Turns the assets of the requested tables into named sheets in memory, then writes each as a
 * tab-separated file. Run resolves the tables and lets ExportRecord walk each target asset,
 * descending into nested records and adding to one shared map of sheets. Files are touched only
 * after all tables have been collected and the check for existing files has passed. A sheet that
 * replaces a file goes through SheetComments on its way to WriteSheet.
 */
#include "sheetloom/SheetExport.h"

#include <fmt/core.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Asset.h"
#include "sheetloom/BalanceParse/EntityConverter.h"
#include "sheetloom/BalanceParse/ImportRecord.h"
#include "sheetloom/SheetComments.h"
#include "sheetloom/Sheetloomr.h"

namespace Sheetloom {
namespace {

namespace fs = std::filesystem;
using BalanceParse::EntityConverter;
using BalanceParse::ImportRecord;
using BalanceParse::RecordField;
using Engine::FieldKind;
using Engine::FieldRef;
using Engine::FieldType;
using Row = std::vector<std::string>;

// Sheets by name, their rows in order, the header first.
using Sheets = std::map<std::string, std::vector<Row>>;

// These kinds take exactly one cell. Lists and records are laid out by the callers.
bool IsCellValue(const FieldType& type) {
    return type.Kind == FieldKind::Bool || type.Kind == FieldKind::Number || type.Kind == FieldKind::Enum ||
           type.Kind == FieldKind::String;
}

std::string Text(FieldRef field) {
    return EntityConverter::ToText(*field.Type, field.Address);
}

FieldRef ElementOf(FieldRef list, std::size_t index) {
    return {list.Type->ElementAt(list.Address, index), list.Type->Element};
}

// The names of a list's record fields, seen on a scratch element added and taken away again.
std::vector<RecordField> ElementFields(FieldRef list) {
    // The extra element lets an empty list describe its fields too. It is gone when the function
    // returns, so callers may use the names, types and attributes of the result, but not the field
    // addresses.
    const std::size_t count = list.Type->Count(list.Address);
    list.Type->Resize(list.Address, count + 1);
    std::vector<RecordField> fields = ImportRecord::Of(ElementOf(list, count)).Fields();
    list.Type->Resize(list.Address, count);
    return fields;
}

// Whether each field of the list's records fits in cells: a value, or a list of values.
bool FitsInRows(FieldRef list) {
    const std::vector<RecordField> fields = ElementFields(list);
    return std::all_of(fields.begin(), fields.end(), [](const RecordField& field) {
        const FieldType& type = *field.Field.Type;
        return field.Attributes.SkipTableValue || IsCellValue(type) ||
               (type.Kind == FieldKind::List && IsCellValue(*type.Element));
    });
}

std::vector<Row> RecordSheet(FieldRef list) {
    std::vector<Row> rows;
    Row header;
    for (const RecordField& field : ElementFields(list)) {
        // The same fields are left out here and in the rows below, so both keep the same field
        // order.
        if (!field.Attributes.SkipTableValue) {
            header.push_back(field.Name);
        }
    }
    rows.push_back(header);
    for (std::size_t i = 0; i < list.Type->Count(list.Address); ++i) {
        Row row;
        for (const RecordField& field : ImportRecord::Of(ElementOf(list, i)).Fields()) {
            const FieldRef value = field.Field;
            if (field.Attributes.SkipTableValue) {
                continue;
            }
            if (value.Type->Kind != FieldKind::List) {
                row.push_back(Text(value));
                continue;
            }
            const std::size_t count = value.Type->Count(value.Address);
            if (field.Attributes.Repetitive) {
                // The cells after a default first element, as many as the import reads.
                const std::size_t first = field.Attributes.RepetitiveValues.InsertDefault ? 1 : 0;
                const auto cells = static_cast<std::size_t>(field.Attributes.RepetitiveValues.Count);
                for (std::size_t k = first; k < first + cells; ++k) {
                    row.push_back(k < count ? Text(ElementOf(value, k)) : std::string());
                }
                continue;
            }
            // Any other list shares a single cell, in the form ReadListFromCell splits again: 1,
            // 2, 3 becomes "1; 2; 3". An empty list gives an empty cell, which still has to be
            // pushed to hold its column.
            std::string cell;
            for (std::size_t k = 0; k < count; ++k) {
                cell += (k == 0 ? "" : "; ") + Text(ElementOf(value, k));
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> ValueSheet(FieldRef list) {
    const FieldType& element = *list.Type->Element;
    // Float and Int32 lists are the ones the import reads as a numeric series with keys; other
    // values get a single column.
    const bool series = element.Kind == FieldKind::Number && (element.Number == Engine::NumberKind::Float ||
                                                              element.Number == Engine::NumberKind::Int32);
    std::vector<Row> rows = {series ? Row{"key", "value"} : Row{"value"}};
    // Keys count from 0, because the import puts an additional 0 in front of a series whose first
    // key is not 0. The list 5, 7 gives the rows 0, 5 and 1, 7.
    for (std::size_t i = 0; i < list.Type->Count(list.Address); ++i) {
        const std::string value = Text(ElementOf(list, i));
        rows.push_back(series ? Row{std::to_string(i), value} : Row{value});
    }
    return rows;
}

void ExportRecord(const ImportRecord& record, Sheets& sheets) {
    const std::vector<RecordField> fields = record.Fields();
    const std::string_view constants = record.Attributes().TableSheetName;
    if (!constants.empty()) {
        // Several records may name the same key/value sheet. They share this entry, so the header
        // is added only once and later records append their rows.
        std::vector<Row>& rows = sheets[std::string(constants)];
        if (rows.empty()) {
            rows.push_back({"key", "value"});
        }
        for (const RecordField& field : fields) {
            // The first value written under a name stays: a field of the same name in a later
            // record adds no second row.
            const bool known =
                std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r[0] == field.Name; });
            if (IsCellValue(*field.Field.Type) && !known) {
                rows.push_back({field.Name, Text(field.Field)});
            }
        }
    }
    std::vector<std::string> written;
    for (const RecordField& field : fields) {
        const FieldType& type = *field.Field.Type;
        if (type.Kind == FieldKind::Record) {
            // A nested record writes into the same map, but its list sheets are not in this
            // record's written list, so the removal of repeated rows below compares only sheets of
            // one record.
            ExportRecord(ImportRecord::Of(field.Field), sheets);
        } else if (type.Kind == FieldKind::List && type.Element->Kind != FieldKind::Record) {
            sheets[field.Name] = ValueSheet(field.Field);
            written.push_back(field.Name);
        } else if (type.Kind == FieldKind::List && FitsInRows(field.Field)) {
            sheets[field.Name] = RecordSheet(field.Field);
            written.push_back(field.Name);
        }
        // Lists of records that hold records or lists of them (the levels and their houses) have no
        // sheet: their rows could not hold them.
    }
    // A row that a later list sheet of the same record also holds is written only there: the
    // after-import hook of the localisation merges the later lists into the first, and would
    // otherwise get the row twice.
    for (std::size_t i = 0; i < written.size(); ++i) {
        // A row held by three lists leaves the first and the second sheet and stays in the third.
        std::vector<Row>& rows = sheets[written[i]];
        for (std::size_t j = i + 1; j < written.size(); ++j) {
            const std::vector<Row>& later = sheets[written[j]];
            // The search starts after the header on both sides. Lists of the same record type have
            // equal headers, and the earlier sheet would otherwise lose its own. Rows match only
            // when all their cells are equal.
            rows.erase(std::remove_if(rows.begin() + 1, rows.end(),
                                      [&](const Row& r) {
                                          return std::find(later.begin() + 1, later.end(), r) != later.end();
                                      }),
                       rows.end());
        }
    }
}

std::string ReadText(const fs::path& file) {
    // Binary mode hands the line ends over as they are, and SheetComments splits them. A file that
    // cannot be opened gives an empty text.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteSheet(const fs::path& file, const std::vector<Row>& rows) {
    std::string text;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Cells are written without quoting, so a tab or line end inside one would split it
            // when read. The check runs while the text is still being built, so a refused sheet
            // leaves an existing file as it was.
            if (row[i].find_first_of("\t\r\n") != std::string::npos) {
                Engine::Log::Error("{}: the text \"{}\" holds a tab or a line end, which no cell can hold",
                                   file.string(), row[i]);
                return false;
            }
            text += (i == 0 ? "" : "\t") + row[i];
        }
        text += '\n';
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered output may fail only when it reaches the file, so it is flushed before the state is
    // checked.
    out.flush();
    if (!out) {
        Engine::Log::Error("Cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace

int SheetExport::Run(const fs::path& assets, const std::vector<std::string>& tables, const fs::path& to,
                     bool force) {
    // This comes before Instance, since the table list is read from this assets folder.
    Engine::Application::SetAssetsPath(assets.string());
    Sheetloomr* list = Sheetloomr::Instance();
    if (list == nullptr) {
        Engine::Log::Error("No table list (Sheetloomr.json) in the assets folder \"{}\"", assets.string());
        return 2;
    }
    Sheets sheets;
    for (const std::string& name : tables.empty() ? list->GetTableNames() : tables) {
        const Sheetloomr::TableInfo* info = list->GetTableInfo(name);
        if (info == nullptr) {
            Engine::Log::Error("There is no table \"{}\"; sheetloom --list shows the tables", name);
            // An unknown name ends the whole run, even after other tables were collected, and no
            // file has been written yet.
            return 2;
        }
        // A table whose target asset does not resolve adds no sheets.
        if (Engine::Asset* target = info->TargetAsset.Get()) {
            ExportRecord(ImportRecord::Of(*target), sheets);
        }
    }
    std::vector<std::string> existing;
    for (const auto& [name, rows] : sheets) {
        std::error_code error;
        // The status of the link itself is asked for, so a symbolic link that points nowhere also
        // counts as an existing file.
        if (fs::exists(fs::symlink_status(to / (name + ".csv"), error))) {
            existing.push_back(name + ".csv");
        }
    }
    // All the names are gathered before this check, so one existing file is enough to hold back
    // the whole export.
    if (!existing.empty() && !force) {
        Engine::Log::Error(
            "{} already holds {}; nothing is written. --force replaces them, keeping their comment rows and "
            "columns",
            to.string(), fmt::join(existing, ", "));
        return 2;
    }
    std::error_code error;
    // The error is not looked at here: without the folder, each WriteSheet fails and logs its own
    // file.
    fs::create_directories(to, error);
    int failed = 0;
    for (const auto& [name, rows] : sheets) {
        const fs::path file = to / (name + ".csv");
        const bool replaced = std::find(existing.begin(), existing.end(), name + ".csv") != existing.end();
        // The old text is read while the arguments are evaluated, before WriteSheet truncates the
        // same file. A sheet that fails is counted and the others are still written.
        if (!WriteSheet(file, replaced ? SheetComments::Of(ReadText(file)).PutBack(rows) : rows)) {
            ++failed;
        }
    }
    Engine::Log::Info("{} sheets written to {}", sheets.size() - static_cast<std::size_t>(failed),
                      to.string());
    return failed > 0 ? 1 : 0;
}

}  // namespace Sheetloom
