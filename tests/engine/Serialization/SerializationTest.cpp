/*
 * Runs serialization from single records up to whole templates. Records are written to JSON and
 * read back through their Fields methods, with checks on number ranges, float text and nesting
 * depth. The asset tests write JSON files into a temporary folder, load them through Resources and
 * copy the results with Instantiate. They share the component registry, the loaded assets, the
 * active scene and the assets path, so a fixture registers the types and points the path at its
 * folder before a test, then clears up afterwards. A file must be written before its first load,
 * because a failed load is remembered.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/Scene.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/Serialization/Instantiate.h"
#include "engine/Serialization/JsonReader.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/JsonWriter.h"
#include "engine/Serialization/TemplateBuilder.h"
#include "engine/UI/RectTransform.h"
#include "tests/testing/TempDir.h"

namespace {

// The object and all below it.
std::int64_t CountObjects(const Engine::Transform& transform) {
    // Starts at one for the object itself, so a root with two leaf children gives 1 + 1 + 1 = 3.
    std::int64_t count = 1;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        count += CountObjects(transform.GetChild(i));
    }
    return count;
}

using Engine::LogCapture;
using Engine::LogLevel;
using Json = nlohmann::ordered_json;

// Saved as its number, so Happy is 1 in the file and renumbering the values would change what
// saved files mean.
enum class Mood : int32_t { None = 0, Happy = 1 };

// The defaults are neither zero nor empty, so a test can tell a field left alone from one that was
// reset.
struct Inner {
    int Count = 1;
    std::string Label = "inner";
    template <class V>
    void Fields(V& v) {
        v("Count", Count);
        v("Label", Label);
    }
};

struct BaseRecord {
    int _base = 5;
    template <class V>
    void Fields(V& v) {
        v("_base", _base);
    }
};

// Covers numbers of several widths, an enum, a vector, a color and lists in one record. The order
// of the calls in Fields is the order of the keys in the text.
struct Record : BaseRecord {
    float _speed = 1.5f;
    double _precise = 0.25;
    bool _flag = false;
    std::int8_t _small = 3;
    std::uint32_t _unsigned = 7;
    std::int64_t _wide = 9;
    Mood _mood = Mood::None;
    glm::vec3 _position{1, 2, 3};
    Engine::Color _tint;
    std::vector<Inner> _items;
    std::vector<int> _numbers;
    // Not named in Fields, so it is neither written nor read and counts only the calls of the hook
    // on this very record.
    int _afterReadCalls = 0;
    template <class V>
    void Fields(V& v) {
        // Fields is no virtual method, so without this call the base's fields would be missing,
        // and calling it first puts them first in the text.
        BaseRecord::Fields(v);
        v("_speed", _speed);
        v("_precise", _precise);
        v("_flag", _flag);
        v("_small", _small);
        v("_unsigned", _unsigned);
        v("_wide", _wide);
        v("_mood", _mood);
        v("_position", _position);
        v("_tint", _tint);
        v("_items", _items);
        v("_numbers", _numbers);
    }
    // The tests expect exactly one call for each read or copy of the record.
    void OnAfterDeserialize() { ++_afterReadCalls; }
};

// Reads onto a freshly constructed record, so keys missing from the text leave the defaults
// standing. A caller that passes no errors pointer simply gets no count.
Record Read(const std::string& text, int* errors = nullptr) {
    Json json;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so after a failed parse the
    // reading still runs.
    EXPECT_TRUE(Engine::JsonText::Parse(text, json, error)) << error;
    Record record;
    // The name opens the reader's messages, and the number tests look for it there.
    Engine::JsonReader reader(json, "test.json");
    reader(nullptr, record);
    if (errors != nullptr) {
        *errors = reader.ErrorCount();
    }
    return record;
}

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderBaseFirstCompactWithShortestFloats) {
    Record record;
    // Widened to a double and printed in full, this would read 0.10000000149011612; the expected
    // text is 0.1.
    record._speed = 0.1f;
    record._items = {Inner{2, "a"}};
    record._numbers = {4, 5};
    Engine::JsonWriter writer;
    writer(nullptr, record);
    EXPECT_EQ(Engine::JsonText::Dump(writer.Result()),
              R"({"_base":5,"_speed":0.1,"_precise":0.25,"_flag":false,"_small":3,"_unsigned":7,"_wide":9,)"
              R"("_mood":0,"_position":{"x":1.0,"y":2.0,"z":3.0},"_tint":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
              R"("_items":[{"Count":2,"Label":"a"}],"_numbers":[4,5]})");
}

struct FloatTextCase {
    float Value;
    const char* Text;
};

class JsonFloatTextTest : public ::testing::TestWithParam<FloatTextCase> {};

// A float is saved as its shortest decimal that reads back as the same float, whatever its size.
TEST_P(JsonFloatTextTest, FloatsAreWrittenAsTheirShortestRoundTripText) {
    Record record;
    record._speed = GetParam().Value;
    Engine::JsonWriter writer;
    writer(nullptr, record);
    // Dumps the one value alone, so the comparison covers the number's text and nothing around it.
    EXPECT_EQ(Engine::JsonText::Dump(writer.Result()["_speed"]), GetParam().Text);
    // The exact comparison is meant: shortest text is only good enough if it reads back as the
    // same float.
    EXPECT_EQ(Read(Engine::JsonText::Dump(writer.Result()))._speed, GetParam().Value);
}

// Whole values keep a .0, and exponents have at least two digits, as in 1e-07. One third needs
// eight digits to be told from its neighbours. The smallest denormal is about 1.4e-45, but 1e-45
// already leads back to it and is shorter.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFloatTextTest,
    ::testing::Values(FloatTextCase{0.1f, "0.1"}, FloatTextCase{-2.5f, "-2.5"}, FloatTextCase{0.3f, "0.3"},
                      FloatTextCase{1.0f / 3.0f, "0.33333334"}, FloatTextCase{16777216.0f, "16777216.0"},
                      FloatTextCase{1e-7f, "1e-07"},
                      FloatTextCase{3.4028235e38f, "3.4028235e+38"},    // the largest float
                      FloatTextCase{1.17549435e-38f, "1.1754944e-38"},  // the smallest normal
                      FloatTextCase{1e-45f, "1e-45"},                   // the smallest denormal
                      FloatTextCase{0.0f, "0.0"}));

TEST(JsonRecordTest, ReadsBackWhatItWroteAndCallsTheAfterReadHook) {
    Record record;
    record._base = -4;
    record._speed = 3.25f;
    record._mood = Mood::Happy;
    record._items = {Inner{2, "a"}, Inner{3, "b"}};
    Engine::JsonWriter writer;
    writer(nullptr, record);
    // The record goes through actual text, not just through the document, so number formatting and
    // parsing are part of the round trip.
    Record copy = Read(Engine::JsonText::Dump(writer.Result()));
    EXPECT_EQ(copy._base, -4);
    EXPECT_EQ(copy._speed, 3.25f);
    EXPECT_EQ(copy._mood, Mood::Happy);
    ASSERT_EQ(copy._items.size(), 2u);
    EXPECT_EQ(copy._items[1].Label, "b");
    EXPECT_EQ(copy._afterReadCalls, 1);
}

TEST(JsonRecordTest, MissingKeysKeepConstructedValuesUnknownKeysAreIgnored) {
    // The whole number 4 must be taken for a float field. The list element gives only a label, so
    // its Count has to come from a newly constructed Inner.
    Record record = Read(R"({"_speed": 4, "_unknown": [1, 2], "_items": [{"Label": "x"}]})");
    EXPECT_EQ(record._speed, 4.0f);
    EXPECT_EQ(record._base, 5);
    ASSERT_EQ(record._items.size(), 1u);
    EXPECT_EQ(record._items[0].Count, 1);
    EXPECT_EQ(record._items[0].Label, "x");
}

// Value is JSON source pasted into the text as it stands, so a case for a string carries its own
// quotes.
struct NumberCase {
    const char* Field;
    const char* Value;
    bool Accepted;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberTest, NumbersAreCheckedForTypeAndRange) {
    const NumberCase& c = GetParam();
    // Has to exist before the read, so that the reader's message is caught.
    LogCapture log;
    int errors = 0;
    // For the field _small and the value 128 this reads the text {"_small": 128}.
    Record record = Read(std::string("{\"") + c.Field + "\": " + c.Value + "}", &errors);
    EXPECT_EQ(errors == 0, c.Accepted);
    if (!c.Accepted) {
        // The message names the file and the field, and the default survives.
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("test.json: field '") + c.Field + "'"), 1);
        // A refused number must leave no trace, neither a clamped nor a wrapped value, so the
        // fields are held against an untouched record.
        Record defaults;
        EXPECT_EQ(record._base, defaults._base);
        EXPECT_EQ(record._small, defaults._small);
        EXPECT_EQ(record._unsigned, defaults._unsigned);
        EXPECT_EQ(record._speed, defaults._speed);
    }
}

// Several cases stand right at a limit: -2147483648 and 4294967295 are the last values that fit
// their types, while 128 is one past the largest int8. What counts is the value and not its
// spelling, so 100.0 may fill an integer and 2.9 may not.
INSTANTIATE_TEST_SUITE_P(Cases, JsonNumberTest,
                         ::testing::Values(NumberCase{"_base", "1e10", false},    // beyond int32
                                           NumberCase{"_base", "100.0", true},    // whole number
                                           NumberCase{"_base", "2.9", false},     // not whole
                                           NumberCase{"_base", "true", false},    // bool is no number
                                           NumberCase{"_base", "\"10\"", false},  // text is no number
                                           NumberCase{"_base", "-2147483648", true},
                                           NumberCase{"_small", "128", false},    // beyond int8
                                           NumberCase{"_unsigned", "-1", false},  // would wrap
                                           NumberCase{"_unsigned", "4294967295", true},
                                           NumberCase{"_wide", "18446744073709551616", false},  // 2^64
                                           NumberCase{"_wide", "9.3e18", false},  // beyond int64
                                           NumberCase{"_speed", "1e39", false},   // beyond float
                                           NumberCase{"_speed", "-3", true}, NumberCase{"_mood", "1", true},
                                           NumberCase{"_flag", "1", false}));  // a number is no bool

TEST(JsonTextTest, RefusesDeepNestingAndBrokenTextWithAReason) {
    Json json;
    std::string error;
    // A parser that calls itself for each level could run out of stack at a hundred thousand, so
    // the depth has to be refused before it gets there.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(Engine::JsonText::Parse(deep, json, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos);
    // Exactly 64 levels is still allowed.
    const std::string fine = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(Engine::JsonText::Parse(fine, json, error));
    // Brackets inside texts do not count.
    EXPECT_TRUE(Engine::JsonText::Parse("{\"a\": \"" + std::string(200, '[') + "\"}", json, error));
    // The text breaks off after the colon, and the reason must now be that of this failure, since
    // error still held the one about nesting.
    EXPECT_FALSE(Engine::JsonText::Parse("{\"a\": ", json, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

// ---- Templates, resources and copies ----

class Marker : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "Marker"; }
    // Lists what is saved and copied. AwakeCalls is left out on purpose: a copy then counts from
    // zero, and its count shows only its own waking.
    void Fields(Engine::FieldVisitor& v) override {
        v("_value", _value);
        v("_other", _other);
        v("_target", _target);
        v("_material", _material);
    }
    void Awake() override { ++AwakeCalls; }

    int _value = 0;
    // The type of the field decides what a reference finds: the same {"ref": 2} gives the Marker
    // of object 2 here and its transform in _target.
    Engine::Ref<Marker> _other;
    Engine::Ref<Engine::Transform> _target;
    // Typed as a plain Object so that it can hold an asset in one test and a component in another.
    Engine::Ref<Engine::Object> _material;
    int AwakeCalls = 0;
};

// A component carrying a record of every kind of field, for copies.
class RecordHolder : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "RecordHolder"; }
    // Hands over a whole record as one field, so the nested lists and the hook after reading take
    // part in copying.
    void Fields(Engine::FieldVisitor& v) override {
        v("_record", _record);
        v("_name", _name);
        v("_rotation", _rotation);
    }

    Record _record;
    std::string _name;
    // The constructor takes w first, so this is the identity rotation, whereas files name the four
    // parts x, y, z and w.
    glm::quat _rotation{1, 0, 0, 0};
};

// A small asset with a single field, enough to be loaded by type and referred to from templates.
class Tint final : public Engine::Asset {
  public:
    std::string_view TypeName() const override { return "Tint"; }
    void Fields(Engine::FieldVisitor& v) override { v("Color", Color); }
    Engine::Color Color;
};

// Gives each test its own assets folder and undoes the shared state afterwards. The test framework
// makes a new fixture for each test, so the files of one test are not there for the next.
class AssetsTest : public ::testing::Test {
  protected:
    // Runs before each test, so the same types are registered again under the same names many
    // times in one run.
    void SetUp() override {
        Engine::ComponentRegistry::Register<Marker>("Marker");
        Engine::ComponentRegistry::Register<RecordHolder>("RecordHolder");
        Engine::Resources::RegisterAssetType<Tint>("Tint");
        // Must be read before the path is replaced, or TearDown would have nothing to go back to.
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
    }
    void TearDown() override {
        // Live objects go before the assets that their fields may refer to.
        Engine::Scene::Active().Clear();
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }
    // Takes the path as the loader does, without folder or extension: Materials/Red becomes
    // Materials/Red.json inside the temporary folder, with the folders between created as needed.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = _folder / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before anything loads it.
        std::ofstream(file) << text;
    }

    Testing::TempDir _folder;
    std::string _previousAssets;
};

TEST_F(AssetsTest, TemplateReferencesResolveToObjectsComponentsAndAssetsOfTheFile) {
    Write("Materials/Red", R"({"$type": "Tint", "Color": {"r": 1, "g": 0, "b": 0, "a": 1}})");
    // The root's Marker refers to object 2, which only appears further down in the file.
    // References can therefore be resolved only once the objects they name have been built.
    Write("Templates/Pair", R"({"$type": "Template", "root": {
        "name": "Pair", "id": 1, "layer": 8,
        "transform": {"position": {"x": 1, "y": 2, "z": 3}, "euler": {"x": 0, "y": 90, "z": 0}},
        "components": [{"type": "Marker", "fields": {"_value": 1, "_other": {"ref": 2}, "_target": {"ref": 2},
                                                      "_material": {"asset": "Materials/Red"}}}],
        "children": [{"name": "Child", "id": 2, "active": false,
                      "components": [{"type": "Marker", "fields": {"_value": 2, "_other": {"ref": 1}}}]}]}})");
    Engine::GameObject* root = Engine::Resources::LoadTemplate("Templates/Pair");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsAsset());
    // The file says nothing about the root being inactive; it counts as such because it is a
    // template and not a live object.
    EXPECT_FALSE(root->ActiveInHierarchy());
    EXPECT_EQ(root->Layer(), 8);
    auto* marker = root->GetComponent<Marker>();
    EXPECT_EQ(marker->AwakeCalls, 0) << "template components never run";
    auto* childMarker = root->GetTransform().GetChild(0).GetGameObject().GetComponent<Marker>();
    EXPECT_EQ(marker->_other.Get(), childMarker);
    EXPECT_EQ(marker->_target.Get(), &childMarker->GetTransform());
    EXPECT_EQ(childMarker->_other.Get(), marker);
    // The field only promises an Object, so the cast also proves that the asset was built as a
    // Tint.
    auto* tint = dynamic_cast<Tint*>(marker->_material.Get());
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->Color, Engine::Color(1, 0, 0, 1));
    // A turn of 90 degrees about y carries the forward axis from z to x, which shows that the
    // file's angles are read as degrees.
    EXPECT_NEAR(root->GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(Engine::Resources::LoadTemplate("Templates/Pair"), root) << "loaded once";
}

// A template whose material went missing still loads; the error names the asset that is missing,
// not only the field that refers to it.
TEST_F(AssetsTest, AReferenceToAMissingAssetNamesTheMissingAsset) {
    Write("Templates/Lonely", R"({"$type": "Template", "root": {"name": "Lonely", "id": 1,
        "components": [{"type": "Marker", "fields": {"_value": 3, "_material": {"asset": "Materials/Gone"}}}]}})");
    Engine::LogCapture log;
    Engine::GameObject* root = Engine::Resources::LoadTemplate("Templates/Lonely");
    ASSERT_NE(root, nullptr);
    auto* marker = root->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    // The broken reference costs only its own field; the number beside it in the same component is
    // still read.
    EXPECT_EQ(marker->_value, 3);
    EXPECT_EQ(marker->_material.Get(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Lonely.json"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "(no file Materials/Gone.*)"), 1);
}

TEST_F(AssetsTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    Engine::GameObject* outside = Engine::GameObject::Create("outside");
    auto* outsideMarker = outside->AddComponent<Marker>();
    Engine::GameObject* source = Engine::GameObject::Create("source");
    source->GetTransform().SetLocalPosition({4, 0, 0});
    auto* a = source->AddComponent<Marker>();
    Engine::GameObject* child = Engine::GameObject::Create("child", &source->GetTransform());
    auto* b = child->AddComponent<Marker>();
    // The three references differ in kind: one to a component inside the source, one to a
    // transform inside it, and one, set on b, to an object the copy does not include.
    a->_value = 10;
    a->_other = b;
    a->_target = &child->GetTransform();
    b->_other = outsideMarker;

    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({0, 5, 0});
    // Given a component, Instantiate copies the whole object that holds it, children included, and
    // returns the matching component of the copy.
    auto* copyA = Engine::Instantiate(*a, &parent->GetTransform());
    ASSERT_NE(copyA, nullptr);
    Engine::GameObject& copy = copyA->GetGameObject();
    auto* copyB = copy.GetTransform().GetChild(0).GetGameObject().GetComponent<Marker>();
    EXPECT_EQ(copyA->_value, 10);
    EXPECT_EQ(copyA->_other.Get(), copyB) << "points into the copy, not the source";
    EXPECT_EQ(copyA->_target.Get(), &copyB->GetTransform());
    EXPECT_EQ(copyB->_other.Get(), outsideMarker) << "references outside the copy stay";
    EXPECT_EQ(copyA->AwakeCalls, 1);
    EXPECT_EQ(copyB->AwakeCalls, 1);
    // The copy keeps its local position (4, 0, 0) and takes on the new parent's (0, 5, 0), so it
    // stands at (4, 5, 0) in the world.
    EXPECT_NEAR(copy.GetTransform().Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(copy.GetTransform().Position().y, 5.0f, 1e-5f);
}

// A copy has every field of its source exactly: numbers of each width bit for bit (a float that text
// would round, the extremes of each integer), long texts, lists of records and of numbers; and each
// object of a hierarchy gets its own values, not those of the one copied before it.
TEST_F(AssetsTest, InstantiateCopiesEveryKindOfFieldExactly) {
    Engine::GameObject* source = Engine::GameObject::Create("source");
    source->GetTransform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(10, 20, 30))));
    source->GetTransform().SetLocalScale({2, 3, 4});
    auto* first = source->AddComponent<RecordHolder>();
    first->_record._base = -7;
    // The very next float above 0.1, one bit away, so a copy that rounds on the way lands on a
    // different value.
    first->_record._speed = std::nextafter(0.1f, 1.0f);
    first->_record._precise = std::numeric_limits<double>::denorm_min();
    first->_record._flag = true;
    first->_record._small = std::numeric_limits<std::int8_t>::min();
    first->_record._unsigned = std::numeric_limits<std::uint32_t>::max();
    first->_record._wide = std::numeric_limits<std::int64_t>::min();
    first->_record._mood = Mood::Happy;
    first->_record._position = {-1.5f, 0.25f, 1e30f};
    first->_record._tint = Engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
    // Labels of different lengths make the copy handle both a string with its own memory and one
    // that may be stored in place.
    first->_record._items = {{2, "a label longer than any short-string buffer"}, {3, "b"}};
    first->_record._numbers = {1, -2, 3};
    first->_name = "the first holder, with a name too long to be stored in place";
    first->_rotation = glm::quat(0.5f, 0.5f, 0.5f, 0.5f);
    Engine::GameObject* child = Engine::GameObject::Create("child", &source->GetTransform());
    auto* second = child->AddComponent<RecordHolder>();
    // Only the name is set, so anything carried over from the first holder would show up against
    // the defaults.
    second->_name = "b";

    Engine::GameObject* copy = Engine::Instantiate(*source, nullptr);
    ASSERT_NE(copy, nullptr);
    const auto* copied = copy->GetComponent<RecordHolder>();
    const Record& record = copied->_record;
    EXPECT_EQ(record._base, -7);
    EXPECT_EQ(record._speed, first->_record._speed);
    EXPECT_EQ(record._precise, first->_record._precise);
    EXPECT_TRUE(record._flag);
    EXPECT_EQ(record._small, first->_record._small);
    EXPECT_EQ(record._unsigned, first->_record._unsigned);
    EXPECT_EQ(record._wide, first->_record._wide);
    EXPECT_EQ(record._mood, Mood::Happy);
    EXPECT_EQ(record._position, first->_record._position);
    EXPECT_EQ(record._tint, first->_record._tint);
    ASSERT_EQ(record._items.size(), 2u);
    EXPECT_EQ(record._items[0].Label, first->_record._items[0].Label);
    EXPECT_EQ(record._items[1].Count, 3);
    EXPECT_EQ(record._numbers, first->_record._numbers);
    EXPECT_EQ(record._afterReadCalls, 1) << "the copy's record is told it was read";
    EXPECT_EQ(copied->_name, first->_name);
    EXPECT_EQ(copied->_rotation, first->_rotation);
    const Engine::Transform& transform = copy->GetTransform();
    // The dot product of two unit quaternions is 1 when they are equal, and the tolerance allows
    // for rounding in the last digits.
    EXPECT_NEAR(glm::dot(transform.LocalRotation(), source->GetTransform().LocalRotation()), 1.0f, 1e-6f);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2, 3, 4));

    const auto* copiedSecond = transform.GetChild(0).GetGameObject().GetComponent<RecordHolder>();
    EXPECT_EQ(copiedSecond->_name, "b");
    // The first holder's record had two items and another speed; the child's must still be empty
    // and at the default 1.5.
    EXPECT_TRUE(copiedSecond->_record._items.empty());
    EXPECT_EQ(copiedSecond->_record._speed, Record()._speed);
}

// How often a template is copied before the copies compared, and whether it was told it is copied
// often (as a level's map is): the first copy, the copies from a plan kept from the second on, and
// those from a plan kept from the first.
struct TemplateCopyCase {
    const char* Name;
    bool CopiedOften;
    int Copies;
};

// AssetsTest already derives from the framework's Test, so the parameter comes in through
// WithParamInterface, which does not bring in a second one.
class TemplateCopiesTest : public AssetsTest, public ::testing::WithParamInterface<TemplateCopyCase> {};

// Every copy of a template is the same as its first: the placement, names, layers, active flags and
// fields of every object, references into the copy pointing at that copy's own objects (never at an
// earlier copy's) and references to assets kept. A copy changed afterwards changes no later copy.
TEST_P(TemplateCopiesTest, EveryCopyOfATemplateIsItsFirst) {
    // The template below names RectTransform as the transform type of a child, and the fixture
    // does not register it.
    Engine::ComponentRegistry::Register<Engine::RectTransform>("RectTransform");
    Write("Materials/Red", R"({"$type": "Tint", "Color": {"r": 1, "g": 0, "b": 0, "a": 1}})");
    // The references run forward to a later sibling, down to a child and back up to the root. The
    // value -9007199254740993 is one past 2^53 in size, so a double cannot hold it and a detour
    // through one would change it.
    Write("Templates/Pair", R"({"$type": "Template", "root": {
        "name": "Pair with a name too long to be stored in place", "id": 1, "layer": 8,
        "transform": {"position": {"x": 1, "y": 2, "z": 3}, "euler": {"x": 10, "y": 90, "z": 30},
                      "scale": {"x": 2, "y": 3, "z": 4}},
        "components": [{"type": "Marker", "fields": {"_value": 1, "_other": {"ref": 3}, "_target": {"ref": 2},
                                                      "_material": {"asset": "Materials/Red"}}},
                       {"type": "RecordHolder", "fields": {"_name": "a holder named at length, past any buffer",
                        "_rotation": {"x": 0.5, "y": 0.5, "z": 0.5, "w": 0.5},
                        "_record": {"_speed": 0.1, "_wide": -9007199254740993, "_mood": 1, "_flag": true,
                                    "_items": [{"Count": 2, "Label": "a"}, {"Count": 3, "Label": "b"}],
                                    "_numbers": [4, -5]}}}],
        "children": [{"name": "Child", "id": 2, "active": false, "layer": 3,
                      "transform": {"type": "RectTransform", "position": {"x": -1, "y": 0, "z": 0}},
                      "components": [{"type": "Marker", "fields": {"_value": 2, "_other": {"ref": 1}}}]},
                     {"name": "Later", "id": 3,
                      "components": [{"type": "Marker", "fields": {"_value": 3, "_target": {"ref": 1}}}]}]}})");
    Engine::GameObject* root = Engine::Resources::LoadTemplate("Templates/Pair");
    ASSERT_NE(root, nullptr);
    if (GetParam().CopiedOften) {
        // Has to happen before the first copy, since this case is about a plan kept from the very
        // start.
        root->MarkCopiedOften();
    }
    // Begins after loading, so the check for no errors below concerns the copying alone.
    Engine::LogCapture log;
    std::vector<Engine::GameObject*> copies;
    for (int i = 0; i < GetParam().Copies; ++i) {
        copies.push_back(Engine::Instantiate(*root, nullptr));
        ASSERT_NE(copies.back(), nullptr);
        // Each copy gets a different number, and the change falls between two copies, where it
        // could spoil the next one if they shared anything.
        copies.back()->GetComponent<Marker>()->_value = 100 + i;  // a change made in play
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    // With a single copy, first and last are the same object, and the checks against the values in
    // the file carry the test.
    const Engine::GameObject& first = *copies.front();
    const Engine::GameObject& last = *copies.back();
    EXPECT_EQ(last.Name(), first.Name());
    EXPECT_EQ(last.Layer(), 8);
    // Two components come from the file's list, and the transform counts as the third.
    EXPECT_EQ(last.Components().size(), 3u);
    EXPECT_EQ(last.GetTransform().LocalPosition(), first.GetTransform().LocalPosition());
    EXPECT_EQ(last.GetTransform().LocalRotation(), first.GetTransform().LocalRotation());
    EXPECT_EQ(last.GetTransform().LocalScale(), glm::vec3(2, 3, 4));
    EXPECT_NEAR(glm::dot(last.GetTransform().LocalRotation(), root->GetTransform().LocalRotation()), 1.0f,
                1e-6f);
    ASSERT_EQ(last.GetTransform().ChildCount(), 2);
    const Engine::GameObject& child = last.GetTransform().GetChild(0).GetGameObject();
    const Engine::GameObject& later = last.GetTransform().GetChild(1).GetGameObject();
    EXPECT_EQ(child.Name(), "Child");
    EXPECT_FALSE(child.ActiveSelf());
    EXPECT_EQ(child.Layer(), 3);
    // The child must keep the transform type its file names rather than fall back to the plain
    // one.
    EXPECT_EQ(child.GetTransform().TypeName(), "RectTransform");
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(-1, 0, 0));

    const auto* marker = last.GetComponent<Marker>();
    // Set by the loop above: with three copies the last one has 100 + 3 - 1 = 102.
    EXPECT_EQ(marker->_value, 100 + GetParam().Copies - 1);
    EXPECT_EQ(marker->_other.Get(), later.GetComponent<Marker>()) << "a later sibling of this copy";
    EXPECT_EQ(marker->_target.Get(), &child.GetTransform());
    EXPECT_EQ(marker->_material.Get(), root->GetComponent<Marker>()->_material.Get()) << "the asset itself";
    EXPECT_EQ(child.GetComponent<Marker>()->_value, 2);
    EXPECT_EQ(child.GetComponent<Marker>()->_other.Get(), marker);
    EXPECT_EQ(later.GetComponent<Marker>()->_target.Get(), &last.GetTransform());
    // The file gives this Marker no _other, so it must stay empty and not take over the reference
    // of a Marker copied before it.
    EXPECT_EQ(later.GetComponent<Marker>()->_other.Get(), nullptr);

    const auto* holder = last.GetComponent<RecordHolder>();
    const auto* firstHolder = first.GetComponent<RecordHolder>();
    EXPECT_EQ(holder->_name, "a holder named at length, past any buffer");
    EXPECT_EQ(holder->_rotation, glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(holder->_record._speed, 0.1f);
    EXPECT_EQ(holder->_record._wide, firstHolder->_record._wide);
    EXPECT_EQ(holder->_record._mood, Mood::Happy);
    EXPECT_TRUE(holder->_record._flag);
    ASSERT_EQ(holder->_record._items.size(), 2u);
    EXPECT_EQ(holder->_record._items[1].Label, "b");
    EXPECT_EQ(holder->_record._numbers, (std::vector<int>{4, -5}));
    // Counted on this copy alone: one read, one call of the hook, however many copies came before.
    EXPECT_EQ(holder->_record._afterReadCalls, 1);
    EXPECT_EQ(marker->AwakeCalls, 1);
    EXPECT_EQ(child.GetComponent<Marker>()->AwakeCalls, 0) << "an inactive child does not wake";
}

// Three copies are enough for the last to come from a kept plan in both ways: kept from the second
// copy on, or from the first.
INSTANTIATE_TEST_SUITE_P(Cases, TemplateCopiesTest,
                         ::testing::Values(TemplateCopyCase{"FirstCopy", false, 1},
                                           TemplateCopyCase{"CopiesFromTheKeptPlan", false, 3},
                                           TemplateCopyCase{"CopiedOftenFromTheFirst", true, 3}),
                         [](const ::testing::TestParamInfo<TemplateCopyCase>& copyCase) {
                             return std::string(copyCase.param.Name);
                         });

// A component whose type templates cannot name.
class Unregistered : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "Unregistered"; }
};

// A live object holding a component of a type that is not registered is copied without it, with an
// error naming the type; a reference to it still finds the source's, the only one there is.
TEST_F(AssetsTest, ACopyLeavesOutAComponentOfAnUnregisteredTypeAndSaysSo) {
    Engine::GameObject* source = Engine::GameObject::Create("source");
    auto* unregistered = source->AddComponent<Unregistered>();
    auto* marker = source->AddComponent<Marker>();
    // The component that will be left out is referred to by one that will be copied, which is the
    // situation checked at the end.
    marker->_material = unregistered;
    Engine::LogCapture log;
    Engine::GameObject* copy = Engine::Instantiate(*source, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Component type Unregistered is not registered"), 1);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    // The Marker was added after the unregistered component, so leaving that one out must not stop
    // the copying of those that follow.
    ASSERT_NE(copy->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Marker>()->_material.Get(), unregistered);
}

TEST_F(AssetsTest, NestedTemplateInstancesTakeOverrides) {
    Write("Templates/House", R"({"$type": "Template", "root": {"name": "House",
        "components": [{"type": "Marker", "fields": {"_value": 1}}],
        "children": [{"name": "Roof"}]}})");
    // Components listed on an instance change only the fields they name: House 1 sets _value to 7,
    // while House 2 sets just a reference and keeps the 1 from the template. The id 5 on House 1
    // lets its sibling refer to it within the map's file.
    Write("Maps/loc-1", R"({"$type": "Template", "root": {"name": "Map", "children": [
        {"template": "Templates/House", "name": "House 1", "id": 5, "transform": {"position": {"x": 3, "y": 0, "z": 0}},
         "components": [{"type": "Marker", "fields": {"_value": 7}}]},
        {"template": "Templates/House", "name": "House 2",
         "components": [{"type": "Marker", "fields": {"_other": {"ref": 5}}}]}]}})");
    Engine::GameObject* map = Engine::Resources::LoadTemplate("Maps/loc-1");
    ASSERT_NE(map, nullptr);
    Engine::GameObject* live = Engine::Instantiate(*map, nullptr);
    auto& houses = live->GetTransform();
    ASSERT_EQ(houses.ChildCount(), 2);
    auto* first = houses.GetChild(0).GetGameObject().GetComponent<Marker>();
    auto* second = houses.GetChild(1).GetGameObject().GetComponent<Marker>();
    EXPECT_EQ(houses.GetChild(0).GetGameObject().Name(), "House 1");
    EXPECT_EQ(first->_value, 7);
    EXPECT_EQ(second->_value, 1) << "not overridden";
    // The reference was resolved between two template instances and then moved again to the live
    // copy's own House 1.
    EXPECT_EQ(second->_other.Get(), first);
    // The roof is named only in the house template, so finding it shows that the children of an
    // included template come along.
    EXPECT_NE(houses.GetChild(1).Find("Roof"), nullptr);
    EXPECT_NEAR(houses.GetChild(0).LocalPosition().x, 3.0f, 1e-5f);
}

// A map of fifty roads whose road template is damaged: the map loads without them, and says so once
// rather than once per road.
TEST_F(AssetsTest, ABrokenIncludedTemplateIsReportedOnceAndItsInstancesAreLeftOut) {
    Write("Templates/Road", "{ broken");
    std::string roads;
    for (int i = 0; i < 50; ++i) {
        // Each entry ends in a comma, which is valid only because the Ground object closes the
        // list.
        roads += R"({"template": "Templates/Road", "name": "Road"},)";
    }
    Write("Maps/loc-1", R"({"$type": "Template", "root": {"name": "Map", "children": [)" + roads +
                            R"({"name": "Ground"}]}})");
    Engine::LogCapture log;
    Engine::GameObject* map = Engine::Resources::LoadTemplate("Maps/loc-1");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetTransform().ChildCount(), 1);
    EXPECT_EQ(map->GetTransform().GetChild(0).GetGameObject().Name(), "Ground");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Road.json is not valid JSON"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "loc-1.json: the included template 'Templates/Road' could not be loaded"),
              1);
    // One error for the damaged file and one for the map that includes it make up the whole log,
    // despite fifty uses.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

// Templates that include the one before twice double at every step: twenty of them would build a
// million objects. One template builds at most so many, those of its includes counted in; past
// them the rest is left out, with one error naming the file.
TEST_F(AssetsTest, TemplatesThatFanOutBuildNoMoreThanTheMostObjects) {
    Write("Fan/T0", R"({"$type": "Template", "root": {"name": "Leaf"}})");
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
        // Doubled braces are fmt's way to write a single one; {0} is this template's number and
        // {1} that of the one before, included twice.
        Write(fmt::format("Fan/T{}", i),
              fmt::format(R"({{"$type": "Template", "root": {{"name": "T{0}", "children": [)"
                          R"({{"template": "Fan/T{1}"}}, {{"template": "Fan/T{1}"}}]}}}})",
                          i, i - 1));
    }
    LogCapture log;
    for (int i = 1; i <= kSteps; ++i) {
        SCOPED_TRACE(i);
        // Each step counts its own errors, so those of the smaller templates must not add up.
        log.Clear();
        Engine::GameObject* built = Engine::Resources::LoadTemplate(fmt::format("Fan/T{}", i));
        ASSERT_NE(built, nullptr);
        // A template has itself plus twice the objects of the one before, so step 1 gives 3, step
        // 2 gives 7 and step i gives 2^(i+1) - 1. Step 13 makes 16383 objects and fits under
        // 20000; step 14 would make 32767 and is cut.
        const std::int64_t whole = (std::int64_t{2} << i) - 1;  // without a limit
        const std::int64_t objects = CountObjects(built->GetTransform());
        EXPECT_LE(objects, Engine::TemplateBuilder::kMaximumObjects);
        // Checked both ways: a template that fits must be complete, and one that does not fit must
        // have lost something.
        EXPECT_EQ(objects == whole, whole <= Engine::TemplateBuilder::kMaximumObjects);
        const bool cut = whole > Engine::TemplateBuilder::kMaximumObjects;
        EXPECT_EQ(log.Count(LogLevel::Error), cut ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error, fmt::format("T{}.json: the template builds more than the 20000 "
                                                         "objects a template may have",
                                                         i)),
                  cut ? 1 : 0);
    }
}

// A template of exactly the most objects is built whole.
TEST_F(AssetsTest, ATemplateOfTheMostObjectsIsBuiltWhole) {
    std::string children;
    // Stops one short of the limit because the root is an object too: with a limit of 20000 this
    // adds 19999 children. The comma goes before each child but the first.
    for (std::int64_t i = 1; i < Engine::TemplateBuilder::kMaximumObjects; ++i) {
        children += fmt::format(R"({}{{"name": "O{}"}})", i == 1 ? "" : ",", i);
    }
    Write("Many/Full", R"({"$type": "Template", "root": {"name": "Root", "children": [)" + children + "]}}");
    Write("Many/Over", R"({"$type": "Template", "root": {"name": "Root", "children": [)" + children +
                           R"(,{"name": "OneTooMany"}]}})");
    LogCapture log;
    Engine::GameObject* full = Engine::Resources::LoadTemplate("Many/Full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(CountObjects(full->GetTransform()), Engine::TemplateBuilder::kMaximumObjects);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    Engine::GameObject* over = Engine::Resources::LoadTemplate("Many/Over");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(CountObjects(over->GetTransform()), Engine::TemplateBuilder::kMaximumObjects);
    // The extra child stands last in the file, and it is the one left out while those before it
    // are kept.
    EXPECT_EQ(over->GetTransform().Find("OneTooMany"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Over.json: the template builds more than"), 1);
}

TEST_F(AssetsTest, BadFilesLogOneErrorNamingTheFileAndLoadNothing) {
    Write("Bad/NotJson", "{ this is not json");
    Write("Bad/Array", "[1, 2]");
    Write("Bad/NoRoot", R"({"$type": "Template"})");
    Write("Bad/Unknown", R"({"$type": "Template", "root": {"components": [{"type": "Nope"}]}})");
    Write("Bad/SelfInclude", R"({"$type": "Template", "root": {"template": "Bad/SelfInclude"}})");
    LogCapture log;
    // Bad/Missing was not written above, so a file that does not exist is held to the same rule as
    // a damaged one.
    for (const char* path : {"Bad/NotJson", "Bad/Array", "Bad/NoRoot", "Bad/Missing"}) {
        log.Clear();
        EXPECT_EQ(Engine::Resources::LoadTemplate(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
        // The failure is remembered: the second load again gives nothing and adds no second error.
        EXPECT_EQ(Engine::Resources::LoadTemplate(path), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once: " << path;
    }
    log.Clear();
    Engine::GameObject* unknown = Engine::Resources::LoadTemplate("Bad/Unknown");
    ASSERT_NE(unknown, nullptr) << "an unknown component is left out, the rest loads";
    EXPECT_TRUE(log.Contains("unknown component type 'Nope'"));
    // Including itself would never end, so the template as a whole is refused, unlike one with an
    // unknown component.
    EXPECT_EQ(Engine::Resources::LoadTemplate("Bad/SelfInclude"), nullptr);
    EXPECT_TRUE(log.Contains("refers to itself"));
    // The two dots lead out of the assets folder, so the path itself is refused.
    EXPECT_EQ(Engine::Resources::LoadTemplate("../etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains("not a path inside the assets folder"));
}

TEST_F(AssetsTest, SettingsAssetLoadsByTypeWithoutATypeKeyAndRefusesAnotherType) {
    // With no $type in the file the requested type decides, and only one part of the color is
    // given so that the others show their default of 1.
    Write("Tint", R"({"Color": {"r": 0.5}})");
    Write("Templates/Thing", R"({"$type": "Template", "root": {}})");
    Tint* tint = Engine::Resources::Load<Tint>("Tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->Color.r, 0.5f);
    EXPECT_EQ(tint->Color.g, 1.0f);
    // An asset is known by the path it was asked for, without folder or extension.
    EXPECT_EQ(tint->Path(), "Tint");
    LogCapture log;
    // The file does name its type, a template, so asking for a Tint gives null instead of a
    // wrongly typed object.
    EXPECT_EQ(Engine::Resources::Load<Tint>("Templates/Thing"), nullptr);
    EXPECT_TRUE(log.Contains("another type"));
}

}  // namespace

namespace {

// A list of shared records, where reading has to choose between filling a record that is already
// there and making a new one.
struct Holder {
    std::vector<std::shared_ptr<Inner>> _shared;
    template <class V>
    void Fields(V& v) {
        v("_shared", _shared);
    }
};

TEST(JsonRecordTest, SharedRecordsAreReadInPlaceOrCreated) {
    Holder holder;
    auto kept = std::make_shared<Inner>();
    holder._shared = {kept};
    Json json;
    std::string error;
    // Two elements meet a list that holds one record, so the first falls on the existing record
    // and the second needs a new one. Each names a single field, leaving the other to show where
    // the record came from.
    ASSERT_TRUE(Engine::JsonText::Parse(R"({"_shared": [{"Count": 4}, {"Label": "new"}]})", json, error));
    Engine::JsonReader reader(json, "holder.json");
    reader(nullptr, holder);
    ASSERT_EQ(holder._shared.size(), 2u);
    EXPECT_EQ(holder._shared[0], kept) << "the existing record is read in place";
    EXPECT_EQ(kept->Count, 4);
    ASSERT_NE(holder._shared[1], nullptr);
    EXPECT_EQ(holder._shared[1]->Label, "new");

    Engine::JsonWriter writer;
    writer(nullptr, holder);
    // The first record keeps its label inner and the second its count of 1, the fields that the
    // text did not mention.
    EXPECT_EQ(Engine::JsonText::Dump(writer.Result()),
              R"({"_shared":[{"Count":4,"Label":"inner"},{"Count":1,"Label":"new"}]})");
}

}  // namespace

namespace {

// An asset whose only field refers to another asset, so loading one pulls in the next.
class Loop final : public Engine::Asset {
  public:
    std::string_view TypeName() const override { return "Loop"; }
    void Fields(Engine::FieldVisitor& v) override { v("Next", Next); }
    Engine::Ref<Engine::Object> Next;
};

TEST_F(AssetsTest, AssetsThatReferToEachOtherInACircleAreRefused) {
    // Registered here and not in the fixture, since no other test uses the type.
    Engine::Resources::RegisterAssetType<Loop>("Loop");
    Write("A", R"({"$type": "Loop", "Next": {"asset": "B"}})");
    Write("B", R"({"$type": "Loop", "Next": {"asset": "A"}})");
    LogCapture log;
    // Loading A reads its reference to B, and B in turn asks for A while A is still being loaded.
    // That last step is refused, and A itself is still returned.
    Loop* a = Engine::Resources::Load<Loop>("A");
    ASSERT_NE(a, nullptr) << "the cycle is cut where it closes; the rest loads";
    EXPECT_TRUE(log.Contains("refers to itself"));
}

}  // namespace
