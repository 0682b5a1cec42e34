/*
 * Pins down the exact text AssetLayout writes for an asset, then parses it back and compares it
 * with what the engine's JsonWriter collects from the same object. The sample asset feeds both
 * through its Fields method, so the two can differ only in how they write, not in what they are
 * given.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Resources/Asset.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Serialization/JsonWriter.h"
#include "sheetloom/AssetLayout.h"

namespace {

struct Entry {
    std::string Token;
    std::vector<std::string> Translations;

    // A template, so that any visitor called with a name and a value can walk the struct.
    template <class V>
    void Fields(V& v) {
        v("Token", Token);
        v("Translations", Translations);
    }
};

struct Size {
    float Width = 1.5f;
    int Floors = 2;

    template <class V>
    void Fields(V& v) {
        v("Width", Width);
        v("Floors", Floors);
    }
};

// Every shape a settings asset's members take.
class Shapes final : public Engine::Asset {
  public:
    std::string_view TypeName() const override { return "Shapes"; }
    void Fields(Engine::FieldVisitor& v) override {
        v("Speed", Speed);
        v("Shown", Shown);
        v("Name", Name);
        v("Size", Size);
        v("Nothing", Nothing);
        v("Numbers", Numbers);
        v("Entries", Entries);
        v("Grid", Grid);
    }
    // Has no exact binary form, yet has to appear as 0.1 and not as a longer run of digits.
    float Speed = 0.1f;
    bool Shown = true;
    std::string Name = "say \"hi\"";
    // The member hides the type's name inside the class, so the type is named with "struct".
    struct Size Size;
    std::vector<int> Nothing;
    std::vector<float> Numbers = {1.0f, 2.5f};
    std::vector<Entry> Entries = {{"a", {"А", "A"}}, {"b", {}}};
    std::vector<std::vector<int>> Grid = {{1, 2}, {}};
};

TEST(AssetLayoutTest, OneMemberPerLineAndOneLinePerElementOfAList) {
    Shapes shapes;
    const std::string text = Sheetloom::AssetLayout::Of(shapes);
    EXPECT_EQ(text, R"({
  "$type": "Shapes",
  "Speed": 0.1,
  "Shown": true,
  "Name": "say \"hi\"",
  "Size": {"Width": 1.5, "Floors": 2},
  "Nothing": [],
  "Numbers": [
    1.0,
    2.5
  ],
  "Entries": [
    {"Token": "a", "Translations": ["А", "A"]},
    {"Token": "b", "Translations": []}
  ],
  "Grid": [
    [1, 2],
    []
  ]
}
)");
    // The same values the engine's writer gives.
    Engine::JsonWriter writer;
    writer.BeginObject(nullptr);
    std::string type = "Shapes";
    // Fields does not visit the type, so it is written by hand, first, as in the layout.
    writer.VisitString("$type", type);
    shapes.Fields(writer);
    writer.EndObject();
    EXPECT_EQ(nlohmann::ordered_json::parse(text), writer.Result());
}

}  // namespace
