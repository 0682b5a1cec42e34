/*
 * Holds the verdict of the JSON check to that of the parser, first on a table of chosen texts and
 * then on thousands of randomly damaged ones, so a text that one takes and the other refuses fails
 * the test. The remaining tests unescape a string literal and walk a text through views of its
 * members and elements. The walk has the check accept the text first, then starts at the root view
 * and goes down from there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/Serialization/JsonCheck.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonValueView.h"

namespace {

// Reduces the parser to its verdict; the parsed value and the reason for a refusal are dropped.
bool Parses(const std::string& text) {
    nlohmann::ordered_json value;
    std::string error;
    return Engine::JsonText::Parse(text, value, error);
}

struct CheckCase {
    std::string Text;
    bool Accepted;
};

// Depth 2 gives [[]], a valid text whose only feature is how deep it nests.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Whether a text is taken, against what parsing it says: both must agree on every case.
TEST(JsonCheckTest, TakesExactlyTheTextsThatParse) {
    const std::vector<CheckCase> cases = {
        {R"({"a":1,"b":[true,false,null],"c":{"d":"e"}})", true},
        {" \t\r\n[ 1 , 2 ]\n", true},
        {"\xEF\xBB\xBF{}", true},
        {"\xEF\xBB{}", false},
        {"", false},
        {"   ", false},
        {"{} {}", false},
        {"{", false},
        {"[1,]", false},
        {"{\"a\":1,}", false},
        {"{\"a\" 1}", false},
        {"{a:1}", false},
        {"[01]", false},
        {"[-]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[1e]", false},
        {"[+1]", false},
        {"[-0.0e-0]", true},
        {"[1E+2]", true},
        {"[1e400]", false},
        {"[-1e400]", false},
        {"[1e-400]", true},
        {"[0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000001]",
         true},
        {"[" + std::string(400, '9') + "]", false},
        {"[123456789012345678901234567890]", true},
        {"[tru]", false},
        {"[nulls]", false},
        {"\"\\u00e9\\ud834\\udd1e\"", true},
        {"\"\\ud834\"", false},
        {"\"\\udd1e\"", false},
        {"\"\\ud834\\u0041\"", false},
        {"\"\\u12\"", false},
        {"\"\\x\"", false},
        {"\"\\/\\b\\f\\n\\r\\t\\\"\\\\\"", true},
        {std::string("\"a\tb\""), false},
        {"\"caf\xC3\xA9\"", true},
        {"\"\xC3\"", false},
        {"\"\xC0\xAF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"unterminated", false},
        {R"({"a":1,"a":2})", false},
        {R"({"a":1,"\u0061":2})", false},
        {R"({"a":{"b":1},"b":{"a":1}})", true},
        {R"({"a":{"x":1,"x":1}})", false},
        {R"([{"k":1},{"k":1}])", true},
        {Nested(64), true},
        {Nested(65), false},
    };
    // One check serves the whole table, so whatever a refused text leaves behind must not sway the
    // next verdict.
    Engine::JsonCheck check;
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(check.Accepts(c.Text), c.Accepted);
        EXPECT_EQ(Parses(c.Text), c.Accepted) << "the case itself is wrong";
    }
}

TEST(JsonCheckTest, AgreesWithParsingOnDamagedTexts) {
    const std::string text =
        R"({"name":"caf\u00e9 \"x\"","list":[1,-2.5e3,0,true,null,{"deep":[[],{}]}],"t":"\ud834\udd1e",)"
        R"("n":{"a":1,"b":"two"}})";
    ASSERT_TRUE(Parses(text));
    // The fixed seed lets a failing round be met again by running the same build.
    std::mt19937 random(20250102);
    Engine::JsonCheck check;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        const std::size_t at = random() % damaged.size();
        switch (random() % 3) {
            case 0:
                // The literal has 27 characters, so index 27 picks its terminating NUL and a zero
                // byte is among the replacements.
                damaged[at] = "0123456789-+.eE\\\"{}[],:u aA"[random() % 28];
                break;
            case 1:
                // Takes out one to three characters; erase stops at the end of the text when fewer
                // are left.
                damaged.erase(at, 1 + random() % 3);
                break;
            default:
                // Repeats a piece of up to 8 characters elsewhere, which can yield stray brackets,
                // broken escapes or a second value.
                damaged.insert(at, damaged.substr(random() % damaged.size(), 1 + random() % 8));
                break;
        }
        ASSERT_EQ(check.Accepts(damaged), Parses(damaged)) << damaged;
    }
}

TEST(JsonCheckTest, UnescapesStringsToTheirCharacters) {
    // The text already in out must survive, since unescaping appends.
    std::string out = "kept ";
    Engine::JsonCheck::AppendUnescaped(R"("a\"b\\c\/\n\t\u00e9\ud834\udd1e")", out);
    EXPECT_EQ(out, "kept a\"b\\c/\n\t\xC3\xA9\xF0\x9D\x84\x9E");
}

TEST(JsonValueViewTest, FindsMembersAndElementsWhereTheyStand) {
    const std::string text =
        "\xEF\xBB\xBF { \"skip\" : {\"x\":[1,{\"_region\":9}]}, \"l\\u0069st\" : [ 3 , \"s\" , {\"_region\": "
        "2.0e1} ] } ";
    Engine::JsonCheck check;
    ASSERT_TRUE(check.Accepts(text));
    const auto root = Engine::JsonValueView::Root(text);
    ASSERT_TRUE(root.IsObject());
    EXPECT_FALSE(root.Member("x").has_value()) << "members of members are not the object's own";
    const auto list = root.Member("list");
    ASSERT_TRUE(list && list->IsArray());
    std::vector<std::string> elements;
    for (auto element = list->FirstElement(); element; element = element->NextElement()) {
        elements.emplace_back(element->Text());
    }
    // An element's text is its raw slice: quotes and inner spaces stay, the spaces around it go.
    EXPECT_EQ(elements, (std::vector<std::string>{"3", "\"s\"", "{\"_region\": 2.0e1}"}));
    const auto last = list->FirstElement()->NextElement()->NextElement();
    EXPECT_DOUBLE_EQ(last->Member("_region")->Number(), 20.0);
    // The first element of x is the number 1, and a number has no members to find.
    EXPECT_FALSE(root.Member("skip")->Member("x")->FirstElement()->Member("_region").has_value());
    EXPECT_FALSE(Engine::JsonValueView::Root("[]").FirstElement().has_value());
}

}  // namespace
