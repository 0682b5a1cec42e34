/*
 * Feeds random sheets to the reader and the importer and checks what must hold whatever the text
 * is. Each round draws six sheets and reads them as one workbook. The round either ends there with
 * a single encoding error, or goes on to look for separators left inside cells and to import the
 * workbook into a new balance and a new set of texts. Counting the imported rounds keeps the test
 * from passing merely because the reader refused nearly everything.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "game/Balance/GameBalance.h"
#include "game/Tools/LocalizationsContainer.h"
#include "sheetloom/BalanceParse/ValuesImporter.h"
#include "tests/sheetloom/SheetFixture.h"

namespace {

using Sheetloom::BalanceParse::ValuesImporter;

// Sheets made of the pieces that matter to the reader and the converter, in random order, with
// now and then a byte that is not UTF-8.
std::string RandomSheet(std::mt19937& random) {
    // The list is static so that it is built once, not for each sheet. The zero byte is made with
    // a count because a "\0" literal would give a string of length zero.
    static const std::vector<std::string> pieces = {"\t",
                                                    "\n",
                                                    "\r",
                                                    "\r\n",
                                                    "#",
                                                    ";",
                                                    ",",
                                                    " ",
                                                    "\xC2\xA0",
                                                    "1",
                                                    "0",
                                                    "2.5",
                                                    "-7",
                                                    "1e3",
                                                    "1e99",
                                                    "TRUE",
                                                    "none",
                                                    "Soft",
                                                    "Energy",
                                                    "key",
                                                    "value",
                                                    "Type",
                                                    "Token",
                                                    "MaxHouseLevel",
                                                    "UnitSpeed",
                                                    "HouseType",
                                                    "Translations",
                                                    "Музыка",
                                                    "\xEF\xBB\xBF",
                                                    "\"",
                                                    "\xE9",
                                                    "\xFF\xFE",
                                                    std::string(1, '\0')};
    // Both ends of the distribution are included, so the upper one is the last index and not the
    // size.
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        const std::string& next = pieces[piece(random)];
        // Bytes that break UTF-8 are rarer, so that most sheets are read and imported.
        if ((next == "\xE9" || next == "\xFF\xFE" || next[0] == '\0') && random() % 128 != 0) {
            // A skipped piece still uses up its turn. A round makes about 6 * 30 = 180 draws, of
            // which about 16 hit one of the 3 breaking pieces among 33; keeping one in 128 leaves
            // about 0.13 per round, so nearly nine rounds in ten have none.
            continue;
        }
        text += next;
    }
    return text;
}

TEST(RandomSheetsTest, AnySheetIsReadOrRefusedAndImportsWithoutHarm) {
    // The fixed seed gives the same sheets on each run, so a failure can be repeated. Another
    // standard library may still give others, since the distributions are not specified exactly.
    std::mt19937 random(20261222);
    const char* names[] = {"Constants", "HouseVisuals", "Progressions", "Localization", "Exp", "Tutorial"};
    int imported = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::pair<std::string, std::string>> sheets;
        for (const char* name : names) {
            sheets.emplace_back(name, RandomSheet(random));
        }
        // The capture is made anew for each round, so the count below holds only this round's
        // errors.
        Engine::LogCapture log;
        const auto book = SheetloomTests::ReadSheets(sheets);
        if (book == nullptr) {
            // One error is expected even when several of the six sheets hold broken bytes, because
            // the reader stops at the first it refuses.
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is not UTF-8"), 1);
            continue;
        }
        for (const auto& table : book->Tables()) {
            for (int r = 0; r < table->RowsCount(); ++r) {
                for (const std::string& cell : SheetloomTests::Cells(*table->GetRow(r))) {
                    // Separators end a cell wherever they stand; a quote character among the
                    // pieces does not protect them.
                    EXPECT_EQ(cell.find_first_of("\t\r\n"), std::string::npos);
                }
            }
        }
        // A new target for each round keeps values of an earlier sheet out of this one. The cells
        // log many conversion errors, which are expected here and not checked; only the returned
        // count must stay the same.
        Game::Balance::GameBalance balance;
        EXPECT_EQ(ValuesImporter::Import(&balance, *book), 3);
        Game::Tools::LocalizationsContainer texts;
        EXPECT_EQ(ValuesImporter::Import(&texts, *book), 3);
        // Every first entry of a token has a text per language (later duplicates are left as they are).
        std::set<std::string> seen;
        for (const auto& entry : texts.Localization) {
            // The second member is true only when the token was not in the set yet, so duplicates
            // skip the check.
            if (seen.insert(entry.Token).second) {
                EXPECT_GE(entry.Translations.size(), 2u);
            }
        }
        ++imported;
    }
    // Most rounds get past the reader.
    EXPECT_GT(imported, 200);
}

}  // namespace
