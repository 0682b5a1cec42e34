// Balance sheet exports as the importer reads them: the input is split at form feeds into the
// sheets of one workbook (tab-separated), which is then imported into the balance and the texts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/Balance/GameBalance.h"
#include "game/Tools/LocalizationsContainer.h"
#include "sheetloom/BalanceParse/CSVReader.h"
#include "sheetloom/BalanceParse/ValuesImporter.h"

namespace fs = std::filesystem;

namespace {

const char* const kSheets[] = {"Constants",    "HouseVisuals", "Progressions",
                               "Localization", "Exp",          "Tutorial"};

fs::path g_folder;

void RemoveFolder() {
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
}

const fs::path& Folder() {
    if (g_folder.empty()) {
        std::string name = (fs::temp_directory_path() / "lamplight-fuzz-sheets-XXXXXX").string();
        Fuzz::Require(mkdtemp(name.data()) != nullptr, "a temporary sheets folder can be made");
        g_folder = name;
        std::atexit(RemoveFolder);
    }
    return g_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    const std::string input = Fuzz::Text(data, size);
    std::vector<fs::path> files;
    std::size_t begin = 0;
    for (const char* sheet : kSheets) {
        if (begin > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\f', begin), input.size());
        files.push_back(Folder() / (std::string(sheet) + ".csv"));
        // A new file each time: rewriting one in place makes some file systems flush it to disk.
        std::error_code ignored;
        fs::remove(files.back(), ignored);
        std::ofstream(files.back(), std::ios::binary)
            .write(input.data() + begin, static_cast<std::streamsize>(end - begin));
        begin = end + 1;
    }
    auto book = Sheetloom::BalanceParse::CSVReader::ParseCSV("Fuzzed", files, '\t');
    if (book == nullptr) {
        return 0;
    }
    Game::Balance::GameBalance balance;
    Sheetloom::BalanceParse::ValuesImporter::Import(&balance, *book);
    Game::Tools::LocalizationsContainer texts;
    Sheetloom::BalanceParse::ValuesImporter::Import(&texts, *book);
    return 0;
}
