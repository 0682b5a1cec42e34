/*
 * Checks how spreadsheet text becomes typed C++ values. The tests hand tab-separated sheets to
 * ReadSheets, run ValuesImporter on the resulting book or GameBalanceTools on plain pair lists,
 * then compare the filled fields, the returned sheet count and the logged errors. The record types
 * at the top describe themselves through a Fields visitor, whose calls give the importer the field
 * names, their order and their attributes. Targets are built anew inside the tests, so no values
 * carry over, and a LogCapture is opened before the calls whose errors it counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "game/Balance/GameBalance.h"
#include "game/Tools/LocalizationsContainer.h"
#include "sheetloom/BalanceParse/GameBalanceTools.h"
#include "sheetloom/BalanceParse/ValuesImporter.h"
#include "tests/sheetloom/SheetFixture.h"

namespace {

using Sheetloom::BalanceParse::ByteFloatPair;
using Sheetloom::BalanceParse::GameBalanceTools;
using Sheetloom::BalanceParse::ImportRecord;
using Sheetloom::BalanceParse::StringFloatPair;
using Sheetloom::BalanceParse::ValuesImporter;
using SheetloomTests::ReadSheets;

// The order of the calls in Fields is the order cells are taken in when a header does not name
// every field, so reordering them changes the expected rows below. The three different types make
// a shifted cell show up as a wrong value or a conversion error.
struct Row3 {
    std::int32_t A = 0;
    std::string B;
    float C = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("A", A);
        v("B", B);
        v("C", C);
    }
};

struct Lists {
    std::vector<std::int32_t> Ints;
    std::vector<float> Floats;

    template <class V>
    void Fields(V& v) {
        v("Ints", Ints);
        v("Floats", Floats);
    }
};

// A row record with the importer's row attributes.
struct Levels {
    std::string Name;
    // The default is neither 0 nor a number in the test's cells, so a 5 after the import proves
    // that the field was left alone.
    std::int32_t Note = 5;
    std::vector<std::int32_t> Steps;
    float Last = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Note", Note, Engine::SkipTableValueAttribute{});
        v("Steps", Steps, Engine::RepetitiveTableValuesAttribute{3, true});
        // Comes after the repeated cells, so a wrong count of cells taken by Steps would show up
        // here as a wrong value.
        v("Last", Last);
    }
};

struct Inner {
    std::vector<Row3> InnerRows;
    int Parsed = 0;

    // Counts instead of setting a flag, so a hook that ran twice would be noticed too.
    void OnParsed() { ++Parsed; }
    template <class V>
    void Fields(V& v) {
        v("InnerRows", InnerRows);
    }
};

// Never imported, whatever sheets there are.
struct Locked {
    std::vector<Row3> LockedRows;

    template <class V>
    void Fields(V& v) {
        // The attribute is set on the record itself, not on the field, so it covers everything
        // inside.
        v.Attributes(Engine::SkipTableAttribute{});
        v("LockedRows", LockedRows);
    }
};

// Holds one field for each way a sheet can reach a record: single values by key, row lists, number
// series, a fixed array, a renamed sheet and nested records. Title and Fixed start with
// recognisable values, so the tests can tell an untouched field from one reset to its default.
struct Target {
    std::int32_t Count = 0;
    float Speed = 0.0f;
    std::string Title = "old";
    std::vector<Row3> Rows;
    std::vector<float> Curve;
    std::vector<std::int32_t> Steps;
    std::array<float, 3> Fixed{7, 7, 7};
    std::vector<Row3> Aliased;
    std::vector<std::string> Names;
    Inner Nested;
    Locked Skipped;
    int Parsed = 0;

    void OnParsed() { ++Parsed; }
    template <class V>
    void Fields(V& v) {
        // Names the key/value sheet that supplies the single values, such as Count and Speed.
        v.Attributes(Engine::TableSheetNameAttribute{"Settings"});
        v("Count", Count);
        v("Speed", Speed);
        v("Title", Title);
        v("Rows", Rows);
        v("Curve", Curve);
        v("Steps", Steps);
        v("Fixed", Fixed);
        v("Aliased", Aliased, Engine::TableSheetNameAttribute{"Other"});
        v("Names", Names);
        v("Nested", Nested);
        v("Skipped", Skipped);
    }
};

// Imports one sheet of text as a list of T. The book stays alive in a local while the list is
// built, and the list is returned by value. The sheet name has to match in both lines, because the
// table that is looked up is dereferenced at once.
template <class T>
std::vector<T> Entities(const std::string& text) {
    const auto book = ReadSheets({{"Sheet", text}});
    return ValuesImporter::GetEntityListFromSheet<T>(*book->GetTable("Sheet"));
}

// Row3 has no equality operator; tuples do, so whole lists can be compared in one expectation.
std::vector<std::tuple<std::int32_t, std::string, float>> Flat(const std::vector<Row3>& rows) {
    std::vector<std::tuple<std::int32_t, std::string, float>> flat;
    for (const Row3& row : rows) {
        flat.emplace_back(row.A, row.B, row.C);
    }
    return flat;
}

TEST(ValuesImporterTest, ConstantsSheetSetsTheBalanceByKey) {
    Game::Balance::GameBalance balance;
    // No sheet mentions this field, so the 4 has to survive the import.
    balance.MaxHouseLevel = 4;
    const auto book =
        ReadSheets({{"Constants",
                     "key\tvalue\nMaxLevels\t30\nUnitSpeed\t1,5\nNoSuchField\t3\n"
                     "\t9\nActiveRoad\tMaterials/Road\nUnitSpeed\t2,5\n"},
                    {"HouseVisuals", "HouseType\tBuilding\tWindow\nSimple\tB1\tW1\nenvironment\tB3\n"},
                    {"Progressions",
                     "Type\tBase\tK1\tK2\tLevelCap\tRound\tDigits\n"
                     "Soft\t10\t1,1\t2\t50\tTRUE\t0\n"}});
    EXPECT_EQ(ValuesImporter::Import(&balance, *book), 3);
    EXPECT_EQ(balance.MaxLevels, 30);
    // A later row of the same key wins.
    EXPECT_FLOAT_EQ(balance.UnitSpeed, 2.5f);
    // This row stands after the unknown key NoSuchField and after a row with a blank key, so it
    // also shows that neither of them ends the import.
    EXPECT_EQ(balance.ActiveRoad, "Materials/Road");
    EXPECT_EQ(balance.MaxHouseLevel, 4);
    // An ASSERT, because the lines below index into the list and must not run if it is shorter.
    ASSERT_EQ(balance.HouseVisuals.size(), 2u);
    // The cell says "environment" in lower case: enum names match whatever their case.
    EXPECT_EQ(balance.HouseVisuals[1].HouseType, Game::Model::House::HouseType::Environment);
    EXPECT_EQ(balance.HouseVisuals[1].Building, "B3");
    // A row too short for its record: the missing cell gives the default.
    EXPECT_EQ(balance.HouseVisuals[1].Window, "");
    ASSERT_EQ(balance.Progressions.size(), 1u);
    EXPECT_EQ(balance.Progressions[0].Type, Game::Enums::GameParamType::Soft);
    EXPECT_FLOAT_EQ(balance.Progressions[0].K1, 1.1f);
    EXPECT_EQ(balance.Progressions[0].LevelCap, 50);
    EXPECT_TRUE(balance.Progressions[0].Round);
}

TEST(ValuesImporterTest, HeaderColumnsAreMatchedByNameOrIgnoredWhenAFieldIsMissing) {
    struct Case {
        const char* Sheet;
        std::vector<std::tuple<std::int32_t, std::string, float>> Expected;
    };
    const Case cases[] = {
        // Every field named, in another order: the header's order counts.
        {"C\tA\tB\n1,5\t2\tx\n", {{2, "x", 1.5f}}},
        // One field left out: the header is only a header, cells follow the declaration order.
        {"C\tA\n1\tx\t2,5\n", {{1, "x", 2.5f}}},
        // A column naming no field takes no cell: the later fields read one cell to the left.
        {"A\tExtra\tB\tC\n1\t99\tx\t2\n", {{1, "99", 0.0f}}},
        // Rows with a blank or comment first cell are skipped; a short row gets defaults.
        {"A\tB\tC\n\tx\t1\n7\n#8\ty\t2\n", {{7, "", 0.0f}}},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(Flat(Entities<Row3>(c.Sheet)), c.Expected) << c.Sheet;
    }
    // The shifted row of the third case converts "x" as C: the error names it.
    Engine::LogCapture log;
    // Without Extra the header leaves A, B and C, which read the cells 1, 99 and x; the fourth
    // cell, 2, is not read.
    Entities<Row3>("A\tExtra\tB\tC\n1\t99\tx\t2\n");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Cant convert x to float"), 1);
}

TEST(ValuesImporterTest, ACellHoldsAListSplitAtSemicolonsAndCommas) {
    const auto rows = Entities<Lists>("Ints\tFloats\n1; 2,3\t1,5\n 4\t\n1;;2\t 1;  2\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Ints, (std::vector<std::int32_t>{1, 2, 3}));
    // A decimal comma in a list cell splits the list: 1 and 5, not 1.5.
    EXPECT_EQ(rows[0].Floats, (std::vector<float>{1, 5}));
    EXPECT_EQ(rows[1].Ints, std::vector<std::int32_t>{4});
    // An empty cell gives an empty list, unlike an empty piece between two separators.
    EXPECT_EQ(rows[1].Floats, std::vector<float>{});
    // An empty piece is a default element; only one blank after a separator goes.
    EXPECT_EQ(rows[2].Ints, (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(rows[2].Floats, (std::vector<float>{1, 2}));
}

TEST(ValuesImporterTest, RepeatedCellsAndSkippedFieldsOfARow) {
    const auto rows = Entities<Levels>("Name\tNote\tSteps\tLast\nwalk\t10\t20\t30\t1,5\nshort\t4\n");
    ASSERT_EQ(rows.size(), 2u);
    // Note takes no cell; Steps takes three cells after a default first element.
    EXPECT_EQ(rows[0].Note, 5);
    // The header has four names but the row has five cells: walk goes to Name, 10, 20 and 30 to
    // Steps, and 1,5 to Last.
    EXPECT_EQ(rows[0].Steps, (std::vector<std::int32_t>{0, 10, 20, 30}));
    EXPECT_FLOAT_EQ(rows[0].Last, 1.5f);
    // Only one of the three cells exists. The list stops there and is not padded to {0, 4, 0, 0}.
    EXPECT_EQ(rows[1].Steps, (std::vector<std::int32_t>{0, 4}));
    EXPECT_FLOAT_EQ(rows[1].Last, 0.0f);
}

TEST(ValuesImporterTest, NumericSeriesStartAtZero) {
    const auto fromOne = ReadSheets({{"S", "key\tvalue\n1\t10\n2\t20\n"}});
    // The first key is 1, so a 0 is put in front and each value sits at the index of its key.
    EXPECT_EQ(ValuesImporter::TryGetFloatValuesFromSheet(*fromOne->GetTable("S")),
              (std::vector<float>{0, 10, 20}));
    const auto fromZero = ReadSheets({{"S", "key\tvalue\n0\t10\n1\t20,5\n"}});
    EXPECT_EQ(ValuesImporter::TryGetFloatValuesFromSheet(*fromZero->GetTable("S")),
              (std::vector<float>{10, 20.5}));
    const auto truncated = ReadSheets({{"S", "key\tvalue\n0\t2,7\n1\t-2,7\n"}});
    // Conversion cuts towards zero: rounding would give 3 and -3, and rounding down would give -3
    // for the second.
    EXPECT_EQ(ValuesImporter::TryGetIntValuesFromSheet(*truncated->GetTable("S")),
              (std::vector<std::int32_t>{2, -2}));
    const auto empty = ReadSheets({{"S", "key\tvalue\n"}});
    // Without rows there is no leading 0 either.
    EXPECT_TRUE(ValuesImporter::TryGetFloatValuesFromSheet(*empty->GetTable("S")).empty());
}

TEST(ValuesImporterTest, SheetsFillTheFieldsTheyAreNamedAfter) {
    Target target;
    const auto book = ReadSheets({{"Rows", "A\tB\tC\n1\tone\t1\n2\ttwo\t2\n"},
                                  {"Curve", "key\tvalue\n1\t0,5\n"},
                                  {"Steps", "key\tvalue\n0\t3\n1\t4,6\n"},
                                  {"Fixed", "key\tvalue\n0\t1\n1\t2\n"},
                                  {"Other", "A\n5\n"},
                                  {"Names", "Name\nalpha\n#beta\nbeta\n"},
                                  {"InnerRows", "A\n8\n"},
                                  {"LockedRows", "A\n9\n"},
                                  {"Title", "x\ny\n"}});
    // Rows, Curve, Steps, Fixed, Aliased, Names and the nested list; no key/value sheet.
    EXPECT_EQ(ValuesImporter::Import(ImportRecord::Of(target), *book), 7);
    EXPECT_EQ(Flat(target.Rows), (std::vector<std::tuple<std::int32_t, std::string, float>>{
                                     {1, "one", 1.0f}, {2, "two", 2.0f}}));
    EXPECT_EQ(target.Curve, (std::vector<float>{0, 0.5f}));
    EXPECT_EQ(target.Steps, (std::vector<std::int32_t>{3, 4}));
    // A fixed array takes what fits; the rest keeps its values.
    EXPECT_EQ(target.Fixed, (std::array<float, 3>{1, 2, 7}));
    ASSERT_EQ(target.Aliased.size(), 1u);
    EXPECT_EQ(target.Aliased[0].A, 5);
    EXPECT_EQ(target.Names, (std::vector<std::string>{"alpha", "beta"}));
    // A nested record is imported on its own: one sheet, so its hook does not run.
    ASSERT_EQ(target.Nested.InnerRows.size(), 1u);
    EXPECT_EQ(target.Nested.Parsed, 0);
    EXPECT_TRUE(target.Skipped.LockedRows.empty());
    // A sheet named after a string field is no list: it changes nothing.
    EXPECT_EQ(target.Title, "old");
    // The hook runs once for the whole import, not once for each of the seven sheets.
    EXPECT_EQ(target.Parsed, 1);
}

TEST(ValuesImporterTest, TheHookRunsOnlyAfterTwoSheets) {
    {
        Target target;
        const auto book = ReadSheets({{"Rows", "A\n1\n"}});
        EXPECT_EQ(ValuesImporter::Import(ImportRecord::Of(target), *book), 1);
        EXPECT_EQ(target.Rows.size(), 1u);
        EXPECT_EQ(target.Parsed, 0);
    }
    {
        Target target;
        const auto book =
            ReadSheets({{"Rows", "A\n1\n"}, {"Settings", "key\tvalue\nCount\t3\nSpeed\tfast\n"}});
        Engine::LogCapture log;
        // Settings counts as one sheet, however many keys it sets and although one of its cells is
        // bad.
        EXPECT_EQ(ValuesImporter::Import(ImportRecord::Of(target), *book), 2);
        EXPECT_EQ(target.Count, 3);
        // A bad cell logs and gives the default; the import goes on.
        EXPECT_FLOAT_EQ(target.Speed, 0.0f);
        EXPECT_EQ(
            log.Count(Engine::LogLevel::Error, "Cant convert fast to float, returning default value (0)"), 1);
        EXPECT_EQ(target.Parsed, 1);
    }
    // A null target is accepted and counts no sheet.
    EXPECT_EQ(ValuesImporter::Import(nullptr, *ReadSheets({})), 0);
}

TEST(ValuesImporterTest, TextSheetsFillTheLocalisationTable) {
    Game::Tools::LocalizationsContainer texts;
    const auto book = ReadSheets(
        {{"Localization",
          "Token\tTranslations\nMusic\tМузыка\tMusic\n"
          "Begin\tНачать\t\nempty\t\t\nshort\n\t\tskipped\n"},
         {"Exp", "id\tru\ten\nexp_1\tОпыт\tXP\n"},
         {"Tutorial",
          "Token\tRussian\tEnglish\n#draft\tЧерновик\tDraft\nTutorial_Swipe\tПроведите\tSwipe\n"}});
    EXPECT_EQ(ValuesImporter::Import(&texts, *book), 3);
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    for (const auto& entry : texts.Localization) {
        entries.emplace_back(entry.Token, entry.Translations);
    }
    // Tokens come out in lower case, and rows keep the order of the sheets and of their lines. A
    // missing translation is replaced by the token: begin lacks only its second text, short lacks
    // both. When both cells are there but blank, as for empty, they stay blank. The row without a
    // token and the #draft row leave no entry.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"music", {"Музыка", "Music"}},
        {"begin", {"Начать", "begin"}},
        {"empty", {"", ""}},
        {"short", {"short", "short"}},
        {"exp_1", {"Опыт", "XP"}},
        {"tutorial_swipe", {"Проведите", "Swipe"}},
    };
    EXPECT_EQ(entries, expected);
    // The Tutorial row is in the shared list above and in this one as well.
    EXPECT_EQ(texts.Tutorial.size(), 1u);
}

TEST(ValuesImporterTest, PairListTools) {
    const std::vector<StringFloatPair> named = {{"UnitSpeed", 1.5f}, {"MaxLevels", 7}, {"UnitSpeed", 9}};
    // With a repeated key the dictionary keeps the first value, 1.5, while applying the same pairs
    // to an object below leaves the last, 9.
    EXPECT_FLOAT_EQ(GameBalanceTools::ToDictionary(named).at("UnitSpeed"), 1.5f);
    Game::Balance::GameBalance balance;
    GameBalanceTools::ApplyValuesToObject(named, ImportRecord::Of(balance));
    EXPECT_FLOAT_EQ(balance.UnitSpeed, 9.0f);
    EXPECT_EQ(balance.MaxLevels, 7);

    const std::vector<ByteFloatPair> series = {{1, 10}, {2, 20}, {1, 15}};
    EXPECT_FLOAT_EQ(GameBalanceTools::ToDictionary(series).at(1), 10.0f);
    // One slot per pair and one for the 0 in front: key 3 is never written.
    EXPECT_EQ(GameBalanceTools::ToFloatArray(series), (std::vector<float>{0, 15, 20, 0}));
    Engine::LogCapture log;
    EXPECT_FALSE(GameBalanceTools::ToFloatArray({}));
    // Key 5 lies beyond the slots that two pairs can give, so the result is no array at all, not a
    // partly filled one.
    EXPECT_FALSE(GameBalanceTools::ToFloatArray({{0, 1}, {5, 2}}));
    // One error for each of the two refused calls.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

}  // namespace
