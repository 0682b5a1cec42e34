/*
 * Checks that writing a record straight to text gives the same characters as building a JSON
 * document and dumping it. One record gathers many kinds of field, each case alters some of its
 * values, and both routes then write that same record through its Fields method. The direct text
 * must also parse, so two routes that agree on broken output still fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonTextWriter.h"
#include "engine/Serialization/JsonWriter.h"

namespace {

// The nested record, used inside a list and behind a shared pointer.
struct Leaf {
    std::string Name = "leaf";
    std::vector<int> Flags{7, -7};
    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Flags", Flags);
    }
};

// The defaults sit at the extremes of the integer types, where a writer that negates a value or
// goes through a narrower type would go wrong.
struct Everything {
    bool Flag = true;
    float Single = 0.1f;
    double Double = 0.25;
    // The 8-bit types are character types in C++, so they must come out as numbers and not as
    // letters.
    std::int8_t Int8 = -128;
    std::int16_t Int16 = -32768;
    std::int32_t Int32 = std::numeric_limits<std::int32_t>::min();
    std::int64_t Int64 = std::numeric_limits<std::int64_t>::min();
    std::uint8_t UInt8 = 255;
    std::uint16_t UInt16 = 65535;
    std::uint32_t UInt32 = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t UInt64 = std::numeric_limits<std::uint64_t>::max();
    std::string Text = "plain";
    glm::vec3 Position{1.0f, -0.5f, 3e-7f};
    // The braces of the second leaf replace the default 7 and -7 with an empty list.
    std::vector<Leaf> Leaves{Leaf{}, Leaf{"second", {}}};
    std::vector<float> Empty;
    std::array<int, 3> Fixed{1, 2, 3};
    // Stays null, so the writers must also agree on a pointer with no record behind it.
    std::shared_ptr<Leaf> Missing;
    std::shared_ptr<Leaf> Present = std::make_shared<Leaf>();
    template <class V>
    void Fields(V& v) {
        v("Flag", Flag);
        v("Single", Single);
        v("Double", Double);
        v("Int8", Int8);
        v("Int16", Int16);
        v("Int32", Int32);
        v("Int64", Int64);
        v("UInt8", UInt8);
        v("UInt16", UInt16);
        v("UInt32", UInt32);
        v("UInt64", UInt64);
        // The quotes are part of the key, so keys need escaping just as values do.
        v("Text \"quoted\"", Text);
        v("Position", Position);
        v("Leaves", Leaves);
        v("Empty", Empty);
        v("Fixed", Fixed);
        v("Missing", Missing);
        v("Present", Present);
    }
};

std::string ThroughTheDocument(Everything& record) {
    Engine::JsonWriter writer;
    // A null name marks the value at the top, which has no key.
    writer(nullptr, record);
    return Engine::JsonText::Dump(writer.Result());
}

std::string Direct(Everything& record) {
    // The writer must drop this text; if it appended instead, the comparison with the dumped
    // document would fail.
    std::string text = "left over from an earlier write";
    Engine::JsonTextWriter writer(text);
    writer(nullptr, record);
    return text;
}

// Change is a plain function pointer, so the case lambdas can capture nothing.
struct WriterCase {
    const char* Name;
    void (*Change)(Everything& record);
};

class JsonTextWriterTest : public ::testing::TestWithParam<WriterCase> {};

// Each case changes the values the writer must render as the JSON library would.
TEST_P(JsonTextWriterTest, WritesTheSameTextAsTheDocumentWrittenOut) {
    Everything record;
    GetParam().Change(record);
    // Both routes get the same changed record, so a difference in the texts can only come from the
    // writing.
    const std::string direct = Direct(record);
    EXPECT_EQ(direct, ThroughTheDocument(record));
    std::string error;
    nlohmann::ordered_json parsed;
    EXPECT_TRUE(Engine::JsonText::Parse(direct, parsed, error)) << error;
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. The broken UTF-8 case mixes cut-off sequences, an encoded surrogate and a stray
// byte, and the result must still parse.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonTextWriterTest,
    ::testing::Values(WriterCase{"Defaults", [](Everything&) {}},
                      WriterCase{"WholeAndNegativeZeroDoubles",
                                 [](Everything& r) {
                                     // Negative zero equals zero in a comparison, so only the text
                                     // can show whether its sign was kept.
                                     r.Double = -0.0;
                                     r.Single = 2.0f;
                                 }},
                      WriterCase{"HugeAndTinyDoubles",
                                 [](Everything& r) {
                                     r.Double = 1e300;
                                     r.Single = 1e-30f;
                                 }},
                      WriterCase{"LargeWholeDouble",
                                 [](Everything& r) {
                                     r.Double = 1e16;
                                     // A float cannot hold 123456789 and stores 123456792, so the
                                     // text shows how each route shortens a rounded value.
                                     r.Single = 123456789.0f;
                                 }},
                      WriterCase{"SmallFractions",
                                 [](Everything& r) {
                                     r.Double = 0.0001;
                                     r.Single = 0.00001f;
                                 }},
                      WriterCase{"NotANumberAndInfinity",
                                 [](Everything& r) {
                                     // JSON has no number for these, so both routes must write the
                                     // same replacement.
                                     r.Double = std::numeric_limits<double>::quiet_NaN();
                                     r.Single = -std::numeric_limits<float>::infinity();
                                 }},
                      WriterCase{"ControlCharactersAndEscapes",
                                 [](Everything& r) { r.Text = "tab\there\n\"q\"\\ \b\f\r\x01\x1f\x7f"; }},
                      WriterCase{"NulInsideText", [](Everything& r) { r.Text = std::string("a\0b", 3); }},
                      WriterCase{"Unicode", [](Everything& r) { r.Text = "Ünïcødé € 𝄞 日本"; }},
                      WriterCase{
                          "BrokenUtf8",
                          [](Everything& r) { r.Text = "bad \xC3 then \xF0\x9F ok \xED\xA0\x80 end\xFF"; }},
                      WriterCase{"EmptyTextsAndLists",
                                 [](Everything& r) {
                                     r.Text.clear();
                                     r.Leaves.clear();
                                     // Each Everything makes its own Present, so clearing its list
                                     // touches no other case.
                                     r.Present->Flags.clear();
                                 }},
                      WriterCase{"SmallestIntegers",
                                 [](Everything& r) {
                                     r.Int8 = 0;
                                     r.UInt64 = 0;
                                     r.Int64 = -1;
                                 }}),
    [](const ::testing::TestParamInfo<WriterCase>& each) { return std::string(each.param.Name); });

TEST(JsonTextWriterTest, AValueAtTheTopIsWrittenAlone) {
    std::string text;
    std::vector<int> numbers{1, -2, 3};
    Engine::JsonTextWriter writer(text);
    // With no enclosing object there is no key and no brace, only the list.
    writer(nullptr, numbers);
    EXPECT_EQ(text, "[1,-2,3]");
}

}  // namespace
