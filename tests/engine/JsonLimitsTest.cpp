#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Serialization/JsonText.h"
#include "tests/testing/ChildProcess.h"
#include "tests/testing/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;
// What the child's peak resident memory moves by without the input: its stack, the pages the
// allocator and the file streams touch. Parsing a 10 MB text into values would take over 100 MB.
constexpr std::size_t kSlack = std::size_t{2} << 20;

std::string Nested(std::size_t depth, const char* open, const char* close) {
    std::string text;
    text.reserve(depth * (std::strlen(open) + std::strlen(close)) + 1);
    for (std::size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += open[0] == '{' ? "0" : "";
    for (std::size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// Valid JSON of about `size` bytes: a flat list of numbers, the cheapest kind to make and the
// dearest to parse.
std::string LargeList(std::size_t size) {
    std::string text = "[";
    while (text.size() < size) {
        text += "12345678,";
    }
    text.back() = ']';
    return text;
}

std::size_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

struct LimitCase {
    const char* Name;
    std::function<std::string()> Make;
    const char* Says;
};

const std::vector<LimitCase>& Cases() {
    static const std::vector<LimitCase> cases = {
        {"lists nested 100,000 deep", [] { return Nested(100'000, "[", "]"); }, "nested deeper"},
        {"objects nested 100,000 deep", [] { return Nested(100'000, "{\"a\":", "}"); }, "nested deeper"},
        {"a 10 MB list", [] { return LargeList(kTenMegabytes); }, "larger than the 4 MB"},
        {"a 10 MB text", [] { return "\"" + std::string(kTenMegabytes, 'x') + "\""; },
         "larger than the 4 MB"},
    };
    return cases;
}

// Runs in a child of its own, so that its peak memory is its own: the input, made first, is one
// share of memory; refusing it may take at most one more share (and the slack), read from a file or
// not. Returns 0 when the text was refused for the right
// reason within that bound.
int RefuseWithinTwiceTheSize(const LimitCase& c, bool fromFile, const std::filesystem::path& folder) {
    std::string text = c.Make();
    const std::size_t size = text.size();
    const std::string path = (folder / "input.json").string();
    if (fromFile) {
        std::ofstream(path, std::ios::binary) << text;
    }
    const std::size_t before = PeakResidentBytes();
    Json json;
    std::string error;
    bool parsed = false;
    if (fromFile) {
        parsed = Engine::JsonText::ParseFile(path, json, error);
    } else {
        parsed = Engine::JsonText::Parse(text, json, error);
    }
    const std::size_t growth = PeakResidentBytes() - before;
    std::fprintf(stderr, "%s%s: %zu bytes, refused (%s), peak memory grew by %.1f MB\n", c.Name,
                 fromFile ? " in a file" : "", size, error.c_str(), static_cast<double>(growth) / (1 << 20));
    if (parsed || error.find(c.Says) == std::string::npos) {
        return 1;
    }
    return growth <= size + kSlack ? 0 : 2;
}

TEST(JsonLimitsTest, DeepOrHugeTextsAreRefusedWithAReasonAndLittleMemory) {
    Testing::TempDir temp;
    for (const LimitCase& c : Cases()) {
        for (bool fromFile : {false, true}) {
            SCOPED_TRACE(fmt::format("{}{}", c.Name, fromFile ? " in a file" : ""));
            const std::filesystem::path& folder = temp.Path();
            Testing::ChildProcess child([&c, fromFile, &folder](Testing::ProcessChannel&) {
                return RefuseWithinTwiceTheSize(c, fromFile, folder);
            });
            const int status = child.Wait();
            EXPECT_NE(status, 1) << "not refused, or not for the reason expected";
            EXPECT_NE(status, 2) << "refusing it took more than twice its size in memory";
            EXPECT_EQ(status, 0);
        }
    }
}

TEST(JsonLimitsTest, TextsUpToTheLimitStillParse) {
    Json json;
    std::string error;
    EXPECT_TRUE(Engine::JsonText::Parse(LargeList(Engine::JsonText::kMaximumSize - 16), json, error))
        << error;
    EXPECT_TRUE(Engine::JsonText::Parse(Nested(Engine::JsonText::kMaximumDepth, "{\"a\":", "}"), json, error))
        << error;
}

// The parsed value is the text's, whatever its shape: the same as the JSON library's own reading.
TEST(JsonTextTest, ValuesOfEveryKindReadAsTheyAreWritten) {
    for (const char* text :
         {R"({"b":1,"a":[true,false,null],"c":{"z":-2,"y":1.5e-7,"x":"\u00e9\n"},"d":[],"e":{}})",
          R"([1,[2,[3,{"k":[4]}]],{"k":{"k":{"k":5}}},18446744073709551615,-9223372036854775808])",
          R"("text")", "0", "null", R"([{"a":1},{"a":1}])", R"({"a":{"b":1},"c":{"b":2},"B":3,"b":4})",
          " [ ] "}) {
        Json json;
        std::string error;
        ASSERT_TRUE(Engine::JsonText::Parse(text, json, error)) << text << ": " << error;
        EXPECT_EQ(json, Json::parse(text)) << text;
        EXPECT_EQ(Engine::JsonText::Dump(json), Json::parse(text).dump())
            << "keys in the text's order: " << text;
    }
}

// A key twice in one object has no one value: the text is refused, and says which key.
TEST(JsonTextTest, AKeyTwiceInOneObjectMakesTheTextInvalid) {
    for (const char* text : {R"({"a":1,"a":2})", R"({"a":1,"b":2,"a":1})", R"({"x":[{"k":1,"k":{}}]})",
                             R"([{"a":{"_region":3,"_region":0}}])"}) {
        Json json;
        std::string error;
        EXPECT_FALSE(Engine::JsonText::Parse(text, json, error)) << text;
        EXPECT_NE(error.find("appears twice in one object"), std::string::npos) << text << ": " << error;
    }
}

// An object of as many keys as fit in the largest text reads whole, in order. (How long it takes is
// measured in bench/InputLimitsBench.cpp.)
TEST(JsonTextTest, AnObjectOfHundredsOfThousandsOfKeysReadsWhole) {
    constexpr int kKeys = 200'000;
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i) {
        text += fmt::format("{}\"k{}\":{}", i == 0 ? "" : ",", i, i);
    }
    text += "}";
    ASSERT_LT(text.size(), Engine::JsonText::kMaximumSize);
    Json json;
    std::string error;
    ASSERT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    ASSERT_EQ(json.size(), static_cast<std::size_t>(kKeys));
    int expected = 0;
    for (const auto& [key, value] : json.items()) {
        ASSERT_EQ(key, fmt::format("k{}", expected));
        ASSERT_EQ(value, expected);
        ++expected;
    }
}

}  // namespace
