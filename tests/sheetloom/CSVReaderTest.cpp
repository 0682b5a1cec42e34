#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "sheetloom/BalanceParse/CSVReader.h"
#include "tests/sheetloom/SheetFixture.h"

namespace {

using Sheetloom::BalanceParse::CSVReader;
using SheetloomTests::ReadSheets;
using SheetloomTests::Rows;
using Table = std::vector<std::vector<std::string>>;

Table ReadOne(const std::string& text) {
    const auto book = ReadSheets({{"Sheet", text}});
    EXPECT_NE(book, nullptr);
    return book != nullptr ? Rows(*book->GetTable("Sheet")) : Table{};
}

TEST(CSVReaderTest, LinesEndAtLfCrOrCrLfAndAFinalLineEndMakesNoRow) {
    const Table expected = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    EXPECT_EQ(ReadOne("a\t1\nb\t2\nc\t3\n"), expected);
    EXPECT_EQ(ReadOne("a\t1\r\nb\t2\r\nc\t3\r\n"), expected);
    EXPECT_EQ(ReadOne("a\t1\rb\t2\rc\t3"), expected);
    EXPECT_EQ(ReadOne("a\t1\r\nb\t2\nc\t3\r"), expected);
    // An empty line is a row of one empty cell (CR LF is one line end, not two).
    EXPECT_EQ(ReadOne("a\r\n\r\nb"), (Table{{"a"}, {""}, {"b"}}));
    EXPECT_EQ(ReadOne(""), Table{});
}

TEST(CSVReaderTest, CellsAreTheExactTextBetweenTabs) {
    EXPECT_EQ(ReadOne("a\t\tb\n\"q\"\t x \t\n"), (Table{{"a", "", "b"}, {"\"q\"", " x ", ""}}));
}

TEST(CSVReaderTest, AByteOrderMarkIsNotPartOfTheFirstCell) {
    const auto book = ReadSheets({{"Constants", "\xEF\xBB\xBFkey\tvalue\nMaxLevels\t30\n"}});
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Rows(*book->GetTable("Constants")), (Table{{"key", "value"}, {"MaxLevels", "30"}}));
}

TEST(CSVReaderTest, CommentRowsAndColumnsAreDropped) {
    // A comment column between two data columns.
    EXPECT_EQ(ReadOne("id\t#note\tvalue\n1\tx\t2\n"), (Table{{"id", "value"}, {"1", "2"}}));
    // Comment columns at 1 and 3 go from every row; a short row keeps what it has.
    EXPECT_EQ(ReadOne("a\t#x\tb\t#y\tc\n1\t2\t3\t4\t5\n9\t8\n"),
              (Table{{"a", "b", "c"}, {"1", "3", "5"}, {"9"}}));
    // Only first cells mark comment rows.
    EXPECT_EQ(ReadOne("k\tv\n#disabled\t1\nkept\t#not a comment\n"),
              (Table{{"k", "v"}, {"kept", "#not a comment"}}));
    // A header starting with "#": the header row stays, its first column goes.
    EXPECT_EQ(ReadOne("#id\tvalue\n#x\t1\ny\t2\n"), (Table{{"value"}, {"2"}}));
    // A header alone keeps its comment columns.
    EXPECT_EQ(ReadOne("id\t#note\n"), (Table{{"id", "#note"}}));
}

TEST(CSVReaderTest, ManyCommentRowsAndColumnsGoInOnePass) {
    // Notes in every other row and every other column, as a heavily annotated sheet has them.
    constexpr int kColumns = 4000;
    constexpr int kRows = 50000;
    std::string header = "id";
    std::string row = "1";
    for (int k = 0; k < kColumns; ++k) {
        header += "\t#note" + std::to_string(k) + "\tv" + std::to_string(k);
        row += "\tnote\t" + std::to_string(k);
    }
    std::string text = header + "\n";
    for (int i = 0; i < kRows; ++i) {
        text += "#comment\n";
        text += i % 1000 == 0 ? row + "\n" : "2\n";
    }
    const auto book = ReadSheets({{"Sheet", text}});
    ASSERT_NE(book, nullptr);
    const auto& table = *book->GetTable("Sheet");
    ASSERT_EQ(table.RowsCount(), kRows + 1);
    const std::vector<std::string> kept = SheetloomTests::Cells(*table.GetRow(1));
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kColumns + 1));
    EXPECT_EQ(kept[kColumns], std::to_string(kColumns - 1));
    EXPECT_EQ(SheetloomTests::Cells(*table.GetRow(2)), std::vector<std::string>{"2"});
    // Each row keeps its line in the sheet: the comment lines before it are counted.
    EXPECT_EQ(table.GetRow(kRows)->Index, 2 * kRows);
}

TEST(CSVReaderTest, ASheetLargerThanTheLimitIsRefusedNamingTheLimit) {
    for (const std::size_t size : {CSVReader::kMaximumSheetSize, CSVReader::kMaximumSheetSize + 1}) {
        const bool fits = size <= CSVReader::kMaximumSheetSize;
        Engine::LogCapture log;
        const std::string header = "key\tvalue\n";
        const auto book = ReadSheets({{"Big", header + std::string(size - header.size(), '#')}});
        EXPECT_EQ(book != nullptr, fits) << size;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Big.csv\" is larger than the 8 MB a sheet may have"),
                  fits ? 0 : 1)
            << size;
    }
}

TEST(CSVReaderTest, CellsAndRowsKeepTheIndexesTheyWereReadWith) {
    const auto book = ReadSheets({{"Sheet", "id\t#note\tvalue\n#off\t\t\n1\tx\t2\n"}});
    ASSERT_NE(book, nullptr);
    const auto* table = book->GetTable("Sheet");
    ASSERT_EQ(table->RowsCount(), 2);
    const auto* row = table->GetRow(1);
    EXPECT_EQ(row->Index, 2);
    EXPECT_EQ(row->GetCell(1)->Index, 2);
    EXPECT_EQ(row->GetCell(1)->ToString(), "(Book:Sheet:2:2)");
    EXPECT_EQ(row->ToString(), "(Book:Sheet:2)");
    EXPECT_EQ(table->ToString(), "Sheet table");
    EXPECT_EQ(table->GetRow(2), nullptr);
    EXPECT_EQ(table->GetRow(-1), nullptr);
    EXPECT_EQ(row->GetCell(5), nullptr);
}

TEST(CSVReaderTest, TablesAreNamedAfterTheirFilesAndFoundByExactName) {
    const auto book = ReadSheets({{"Constants", "k\tv\n"}, {"Progressions", "Type\n"}});
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->Tables().size(), 2u);
    EXPECT_EQ(book->Tables()[1]->Name, "Progressions");
    EXPECT_NE(book->GetTable("Constants"), nullptr);
    EXPECT_EQ(book->GetTable("constants"), nullptr);
    EXPECT_EQ(book->GetTable("Constants")->Book, book.get());
}

TEST(CSVReaderTest, TextThatIsNotUtf8IsRefusedNamingTheFileTheLineAndTheEncoding) {
    struct Case {
        std::string Bytes;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        // A spreadsheet's "Unicode Text" export: UTF-16LE with its byte-order mark.
        {std::string("\xFF\xFEk\0e\0y\0\t\0v\0\n\0", 14), "line 1 is not UTF-8, it looks like UTF-16LE"},
        // The same without a byte-order mark, from the second line on.
        {std::string("key\tvalue\na\0b\0", 14),
         "line 2 is not UTF-8, it holds zero bytes and looks like UTF-16LE"},
        // Windows-1252: "é" is the single byte 0xE9.
        {"key\tvalue\nCaf\xE9\t1\n", "line 2 is not UTF-8 (byte 0xE9), it looks like Windows-1252"},
        // CR alone ends a line too.
        {"a\rb\rc\x96\n", "line 3 is not UTF-8 (byte 0x96)"},
        // An overlong form and a surrogate are not UTF-8 either.
        {"a\xC0\xAF", "line 1 is not UTF-8 (byte 0xC0)"},
        {"a\xED\xA0\x80", "line 1 is not UTF-8 (byte 0xED)"},
    };
    for (const Case& c : cases) {
        Testing::TempDir folder;
        SheetloomTests::WriteBytes(folder / "Good.csv", "k\tv\n");
        SheetloomTests::WriteBytes(folder / "Bad.csv", c.Bytes);
        Engine::LogCapture log;
        const auto book = CSVReader::ParseCSV("Book", {folder / "Good.csv", folder / "Bad.csv"}, '\t');
        EXPECT_EQ(book, nullptr) << c.Expected;
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.Expected;
        EXPECT_TRUE(log.Contains((folder / "Bad.csv").string())) << log.Entries()[0].Message;
        EXPECT_TRUE(log.Contains(c.Expected)) << log.Entries()[0].Message;
    }
}

TEST(CSVReaderTest, Utf8TextWithEveryLengthOfCharacterIsRead) {
    EXPECT_EQ(ReadOne("Загрузка…\t😀\tCafé\n"), (Table{{"Загрузка…", "😀", "Café"}}));
}

TEST(CSVReaderTest, AFileThatCannotBeReadStopsTheRead) {
    Testing::TempDir folder;
    Engine::LogCapture log;
    EXPECT_EQ(CSVReader::ParseCSV("Book", {folder / "Missing.csv"}, '\t'), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Missing.csv\" cannot be read"), 1);
}

}  // namespace
