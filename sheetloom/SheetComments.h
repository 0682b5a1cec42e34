#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sheetloom {

// The comment rows (first cell starting with "#") and comment columns (header cell starting with
// "#") of a sheet file, which people write for each other and the import passes over. An export
// over an existing sheet puts them back into the fresh rows: each comment column at its place, its
// cells with the rows of the same key (first cell); each comment row after the row it followed, or
// after the nearest row before it that is still there.
class SheetComments {
  public:
    using Row = std::vector<std::string>;

    // From the text of a sheet file: tab-separated, lines ending in LF, CR or CR LF.
    static SheetComments Of(std::string_view text);

    // The rows (the header first, no comments) with the comments put back.
    std::vector<Row> PutBack(const std::vector<Row>& rows) const;

  private:
    explicit SheetComments(std::vector<Row> rows);

    // The cells of a row that are not in comment columns.
    Row WithoutComments(const Row& row) const;
    // The row with the comment columns' cells inserted at their places.
    Row WithComments(Row row, const Row* old) const;

    std::vector<Row> _rows;
    std::vector<std::size_t> _columns;
};

}  // namespace Sheetloom
