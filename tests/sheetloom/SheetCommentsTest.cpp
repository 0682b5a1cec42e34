/*
 * Takes the comments out of an old sheet and puts them into freshly made rows, then compares the
 * result with the rows expected. The old sheet is given as raw text with tabs and line ends, while
 * the fresh and expected rows are already split into cells. SheetComments::Of reads the old text,
 * and PutBack merges what it found into the new rows, whose values and order win.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheetloom/SheetComments.h"

namespace {

using Sheetloom::SheetComments;
using Rows = std::vector<SheetComments::Row>;

TEST(SheetCommentsTest, CommentsGoBackWhereTheSheetHadThem) {
    struct Case {
        const char* Name;
        std::string OldSheet;
        Rows Fresh;
        Rows Expected;
    };
    // Where keys repeat, their order decides: with two old rows A ("one", "two") and three fresh
    // ones, the first two get the old comments in turn and the third an empty cell.
    const Case cases[] = {
        {"no comments: the fresh rows as they are",
         "key\tvalue\nA\t1\n",
         {{"key", "value"}, {"A", "2"}, {"B", "3"}},
         {{"key", "value"}, {"A", "2"}, {"B", "3"}}},
        {"a comment column keeps its place, its cells go with their keys",
         "key\t# why\tvalue\nA\tfirst\t1\nB\tsecond\t2\n",
         {{"key", "value"}, {"B", "20"}, {"A", "10"}, {"C", "30"}},
         {{"key", "# why", "value"}, {"B", "second", "20"}, {"A", "first", "10"}, {"C", "", "30"}}},
        {"a comment column past the end of a short row",
         "key\tvalue\t\t# note\nA\t1\t\tkeep\n",
         {{"key", "value"}, {"A", "2"}},
         {{"key", "value", "", "# note"}, {"A", "2", "", "keep"}}},
        {"comment rows follow the row before them, or the header",
         "key\tvalue\n#top\nA\t1\n#after A\nB\t2\n#after B\n",
         {{"key", "value"}, {"A", "1"}, {"B", "2"}},
         {{"key", "value"}, {"#top"}, {"A", "1"}, {"#after A"}, {"B", "2"}, {"#after B"}}},
        {"a comment row whose row is gone follows the nearest earlier row still there",
         "key\tvalue\nA\t1\nGone\t2\n#about Gone\nB\t3\n",
         {{"key", "value"}, {"A", "1"}, {"B", "3"}},
         {{"key", "value"}, {"A", "1"}, {"#about Gone"}, {"B", "3"}}},
        {"rows of the same key are matched in order",
         "key\t#n\nA\tone\nA\ttwo\n",
         {{"key"}, {"A"}, {"A"}, {"A"}},
         {{"key", "#n"}, {"A", "one"}, {"A", "two"}, {"A", ""}}},
        {"a byte-order mark and CR LF line ends",
         "\xEF\xBB\xBFkey\t#n\r\n#c\r\nA\tx\r\n",
         {{"key"}, {"A"}},
         {{"key", "#n"}, {"#c"}, {"A", "x"}}},
    };
    for (const Case& c : cases) {
        // Whole rows are compared, so a comment in the wrong column or a missing empty cell fails
        // as well. The case's name is printed to tell which entry of the table broke.
        EXPECT_EQ(SheetComments::Of(c.OldSheet).PutBack(c.Fresh), c.Expected) << c.Name;
    }
}

}  // namespace
