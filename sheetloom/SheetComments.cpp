/*
 * Splits an old sheet file into rows, finds the comment columns in its header, and weaves comment
 * rows and columns into freshly exported rows. Of parses the text and the constructor collects the
 * columns; PutBack then pairs fresh rows with old ones by key and emits each pair followed by the
 * comments anchored to it. The old rows do not change after construction, so PutBack can hold
 * pointers into them and turn those back into row indexes.
 */
#include "sheetloom/SheetComments.h"

#include <algorithm>
#include <deque>
#include <map>

namespace Sheetloom {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsComment(const std::string& cell) {
    return !cell.empty() && cell.front() == '#';
}

SheetComments::Row SplitCells(std::string_view line) {
    SheetComments::Row cells;
    for (std::size_t begin = 0;;) {
        const std::size_t end = line.find('\t', begin);
        // Even an empty line gives one cell, and a tab at the end gives an empty last cell: "a\t"
        // becomes "a" and "".
        cells.emplace_back(
            line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) {
            return cells;
        }
        begin = end + 1;
    }
}

}  // namespace

SheetComments SheetComments::Of(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
    }
    std::vector<Row> rows;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
        rows.push_back(SplitCells(text.substr(begin, end - begin)));
        begin = end;
        // CR LF has to count as one line end, or a blank row would appear after each line. A line
        // end that closes the text starts no further row.
        if (text.substr(begin, 2) == "\r\n") {
            begin += 2;
        } else if (begin < text.size()) {
            ++begin;
        }
    }
    return SheetComments(std::move(rows));
}

SheetComments::SheetComments(std::vector<Row> rows) : _rows(std::move(rows)) {
    if (!_rows.empty()) {
        for (std::size_t k = 0; k < _rows.front().size(); ++k) {
            if (IsComment(_rows.front()[k])) {
                // The indexes are pushed in rising order, which the binary search in
                // WithoutComments and the insertions in WithComments both need.
                _columns.push_back(k);
            }
        }
    }
}

SheetComments::Row SheetComments::WithoutComments(const Row& row) const {
    Row cells;
    for (std::size_t k = 0; k < row.size(); ++k) {
        if (!std::binary_search(_columns.begin(), _columns.end(), k)) {
            cells.push_back(row[k]);
        }
    }
    return cells;
}

SheetComments::Row SheetComments::WithComments(Row row, const Row* old) const {
    // Going left to right, each insertion lands at its old index because the columns before it are
    // already back. With comment columns 1 and 3, the row a, b becomes a, #1, b and then a, #1, b,
    // #3. A shorter row is padded with empty cells first.
    for (const std::size_t k : _columns) {
        if (row.size() < k) {
            row.resize(k);
        }
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(k),
                   old != nullptr && k < old->size() ? (*old)[k] : "");
    }
    return row;
}

std::vector<SheetComments::Row> SheetComments::PutBack(const std::vector<Row>& rows) const {
    if (_rows.empty() || rows.empty()) {
        return rows;
    }
    // The old rows of each key, in order: a fresh row takes the first of its key not yet taken.
    std::map<std::string, std::deque<std::size_t>> oldByKey;
    for (std::size_t i = 1; i < _rows.size(); ++i) {
        if (_rows[i].empty() || !IsComment(_rows[i].front())) {
            const Row cells = WithoutComments(_rows[i]);
            oldByKey[cells.empty() ? std::string() : cells.front()].push_back(i);
        }
    }
    std::vector<const Row*> matched(rows.size(), nullptr);
    std::vector<bool> taken(_rows.size(), false);
    for (std::size_t j = 1; j < rows.size(); ++j) {
        const auto old = oldByKey.find(rows[j].empty() ? std::string() : rows[j].front());
        // Duplicate keys pair up in order: with two old rows K, the first two fresh rows K take
        // them and a third gets blank comment cells.
        if (old != oldByKey.end() && !old->second.empty()) {
            matched[j] = &_rows[old->second.front()];
            taken[old->second.front()] = true;
            old->second.pop_front();
        }
    }
    // Each comment row goes after the last row before it that is still there (0: the header).
    std::map<std::size_t, std::vector<const Row*>> commentsAfter;
    // Only rows that found a partner move the anchor. If the old rows are A, #x, B, #y and B is
    // gone, both comments follow A.
    std::size_t anchor = 0;
    for (std::size_t i = 1; i < _rows.size(); ++i) {
        if (!_rows[i].empty() && IsComment(_rows[i].front())) {
            commentsAfter[anchor].push_back(&_rows[i]);
        } else if (taken[i]) {
            anchor = i;
        }
    }

    std::vector<Row> result;
    const auto appendComments = [&](std::size_t after) {
        if (const auto comments = commentsAfter.find(after); comments != commentsAfter.end()) {
            for (const Row* comment : comments->second) {
                result.push_back(*comment);
            }
        }
    };
    result.push_back(WithComments(rows.front(), &_rows.front()));
    appendComments(0);
    for (std::size_t j = 1; j < rows.size(); ++j) {
        result.push_back(WithComments(rows[j], matched[j]));
        if (matched[j] != nullptr) {
            appendComments(static_cast<std::size_t>(matched[j] - _rows.data()));
        }
    }
    return result;
}

}  // namespace Sheetloom
