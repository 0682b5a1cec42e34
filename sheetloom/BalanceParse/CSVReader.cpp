#include "sheetloom/BalanceParse/CSVReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include "engine/Core/Log.h"
#include "engine/Serialization/JsonText.h"

namespace Sheetloom::BalanceParse {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), if any.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) {
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Some lead bytes narrow the range of the second byte: after 0xE0 it starts at 0xA0,
            // which shuts out overlong forms, and after 0xED it ends at 0x9F, which shuts out
            // surrogates.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        // The length test comes first because it keeps byte(i + 1) inside the text when a sequence
        // is cut off at the end.
        if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
            return i;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
                return i;
            }
        }
        i += length;
    }
    return std::nullopt;
}

int LineOf(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        // CR LF is one line end; a lone CR is one too.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

// Why the text is no UTF-8, naming the line and what it looks like instead; empty when it is UTF-8.
std::string EncodingProblem(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        const bool little = text[0] == '\xFF';
        return fmt::format("line 1 is not UTF-8, it looks like {} (a spreadsheet's \"Unicode Text\" export)",
                           little ? "UTF-16LE" : "UTF-16BE");
    }
    // Zero bytes are valid UTF-8 and would pass FirstInvalidUtf8, so they need this test of their
    // own.
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        // In UTF-16 text of Latin letters every other byte is zero: the second of each pair in
        // little-endian order.
        const bool little = zero % 2 == 1;
        return fmt::format("line {} is not UTF-8, it holds zero bytes and looks like {}", LineOf(text, zero),
                           little ? "UTF-16LE" : "UTF-16BE");
    }
    if (const auto bad = FirstInvalidUtf8(text)) {
        return fmt::format(
            "line {} is not UTF-8 (byte 0x{:02X}), it looks like Windows-1252 or another 8-bit encoding",
            LineOf(text, *bad), static_cast<unsigned char>(text[*bad]));
    }
    return {};
}

std::vector<DataCell> SplitCells(std::string_view line, char separator) {
    std::vector<DataCell> cells;
    cells.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1);
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = line.find(separator, begin);
        cells.emplace_back(std::string(
            line.substr(begin, end == std::string_view::npos ? line.size() - begin : end - begin)));
        if (end == std::string_view::npos) {
            return cells;
        }
        begin = end + 1;
    }
}

// Reads the whole file, or says why it cannot: it cannot be opened or read, or it is larger than a
// sheet may be (read no further than that, so that a file that grows while it is read is refused too).
std::string Read(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return fmt::format("cannot be read: {}", std::strerror(errno));
    }
    std::array<char, 1 << 16> chunk{};
    bytes.clear();
    while (stream.read(chunk.data(), chunk.size()) || stream.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
        if (bytes.size() > CSVReader::kMaximumSheetSize) {
            return CSVReader::SizeProblem();
        }
    }
    if (stream.bad()) {
        return fmt::format("cannot be read: {}", std::strerror(errno));
    }
    return {};
}

}  // namespace

std::string CSVReader::SizeProblem() {
    return fmt::format(
        "is larger than the {} MB a sheet may have; the game reads no asset over {} MB, so split the sheet "
        "or "
        "take out what the import does not need",
        kMaximumSheetSize >> 20, Engine::JsonText::kMaximumSize >> 20);
}

std::unique_ptr<Workbook> CSVReader::ParseCSV(const std::string& workbookName,
                                              const std::vector<std::filesystem::path>& files,
                                              char valuesSeparator) {
    auto book = std::make_unique<Workbook>(workbookName);
    for (const std::filesystem::path& file : files) {
        std::string bytes;
        if (const std::string problem = Read(file, bytes); !problem.empty()) {
            Engine::Log::Error("Sheet \"{}\" {}", file.string(), problem);
            return nullptr;
        }
        std::string_view text = bytes;
        if (text.starts_with(kUtf8Bom)) {
            text.remove_prefix(kUtf8Bom.size());
        }
        if (const std::string problem = EncodingProblem(text); !problem.empty()) {
            Engine::Log::Error("Sheet \"{}\": {}; export it again as UTF-8 text", file.string(), problem);
            return nullptr;
        }

        auto table = std::make_unique<DataTable>(file.stem().string());
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find_first_of("\r\n", begin);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            const std::string_view line = text.substr(begin, end - begin);
            // A comment row after the header is never kept, so it is not built at all: a sheet of
            // many notes takes no memory for them.
            if (table->RowsCount() > 0 && line.starts_with('#')) {
                table->PassOverCommentRow();
            } else {
                table->AddRow(std::make_unique<DataRow>(SplitCells(line, valuesSeparator)));
            }
            // One line end: LF, CR, or CR LF.
            begin = end;
            if (begin < text.size() && text[begin] == '\r') {
                ++begin;
                if (begin < text.size() && text[begin] == '\n') {
                    ++begin;
                }
            } else if (begin < text.size()) {
                ++begin;
            }
        }
        table->ClearCommentRows();
        table->ClearCommentColumns();
        book->AddTable(std::move(table));
    }
    return book;
}

}  // namespace Sheetloom::BalanceParse
