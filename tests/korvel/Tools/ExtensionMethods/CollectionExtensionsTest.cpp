/*
 * Checks the collection helpers on empty, ordinary and out-of-range input, and the conversion of
 * collections to log text. Expected values are compared directly, and LogCapture counts the errors
 * where a helper should report bad input.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "korvel/Tools/ExtensionMethods/CollectionExtensions.h"
#include "korvel/Tools/LogTools.h"

namespace {

using namespace Korvel::Tools::ExtensionMethods;
using Engine::LogCapture;
using Engine::LogLevel;
using Korvel::Tools::LogTools;

TEST(CollectionExtensionsTest, EmptyCollectionsGiveDefaults) {
    std::vector<int> empty;
    EXPECT_EQ(FirstValue(empty), 0);
    EXPECT_EQ(LastValue(empty), 0);
    EXPECT_EQ(PopFirst(empty), 0);
    EXPECT_EQ(FirstValue(std::vector<std::string>{}), "");
    EXPECT_EQ(LastValue(std::array<int, 0>{}), 0);
}

TEST(CollectionExtensionsTest, ItemsComeFromTheRightEnd) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(FirstValue(list), 1);
    EXPECT_EQ(LastValue(list), 3);
    EXPECT_EQ(LastValue(std::array<int, 2>{7, 8}), 8);
    // Inverted returns a new vector and leaves list as it was, which is why PopFirst still finds 1
    // at the front.
    EXPECT_EQ(Inverted(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(PopFirst(list), 1);
    EXPECT_EQ(list, (std::vector<int>{2, 3}));

    std::vector<int> copy = Copy(list);
    copy.push_back(4);
    EXPECT_EQ(list.size(), 2u);
}

TEST(CollectionExtensionsTest, CopyOfASpanCutsWhatLiesOutsideAndSaysSo) {
    const std::vector<int> source{10, 11, 12, 13, 14};
    struct Case {
        int Index, Length;
        std::vector<int> Expected;
        bool Logged;
    };
    // Copy keeps the part of the request that exists: {-2, 3} asks for indices -2, -1 and 0, so 10
    // is left. {5, 0} starts right at the end but asks for nothing, so it is no error. In the last
    // case Index + Length does not fit an int.
    const Case cases[] = {
        {1, 3, {11, 12, 13}, false}, {0, 5, {10, 11, 12, 13, 14}, false},
        {5, 0, {}, false},           {3, 4, {13, 14}, true},
        {-2, 3, {10}, true},         {7, 1, {}, true},
        {1, -1, {}, true},           {2147483647, 2147483647, {}, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps errors of earlier cases out of the count.
        LogCapture log;
        EXPECT_EQ(Copy(source, c.Index, c.Length), c.Expected) << c.Index << ", " << c.Length;
        EXPECT_EQ(log.Count(LogLevel::Error), c.Logged ? 1 : 0) << c.Index << ", " << c.Length;
    }
}

TEST(LogToolsTest, CollectionsBecomeTextAndOtherValuesStayAsTheyAre) {
    const std::vector<int> numbers{1, 2};
    EXPECT_EQ(LogTools::ParseIfEnumerable(numbers, true), "vector of int: {1, 2}");
    EXPECT_EQ(LogTools::ParseIfEnumerable(numbers, false), "{1, 2}");
    EXPECT_EQ(LogTools::ToCollectionString(std::vector<std::string>{"a", "b"}, true),
              "vector of string: {a, b}");
    // A string can be iterated too, but has to stay plain text and not become a list of
    // characters.
    EXPECT_EQ(LogTools::ParseIfEnumerable(std::string("plain text"), true), "plain text");
    EXPECT_EQ(LogTools::ParseIfEnumerable(42, true), "42");
}

TEST(LogToolsTest, AbsentItemsAreSkippedAndNoneLeftReadsAsEmpty) {
    std::vector<std::shared_ptr<int>> items{nullptr, std::make_shared<int>(3), nullptr,
                                            std::make_shared<int>(4)};
    EXPECT_EQ(LogTools::ToCollectionString(items, false), "{3, 4}");
    // Null pointers are dropped before the emptiness check, so a vector holding one null reads as
    // empty. The empty text names the type even when the flag is false, as the last line shows.
    EXPECT_EQ(LogTools::ToCollectionString(std::vector<std::shared_ptr<int>>{nullptr}, true),
              "Empty vector of shared_ptr");
    EXPECT_EQ(LogTools::ToCollectionString(std::vector<int>{}, false), "Empty vector of int");
}

}  // namespace
