/*
 * Checks that TypeNameOf gives a type's bare name, without namespaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "korvel/Tools/TypeNameOf.h"

namespace Outer::Inner {
class UnitView {};
template <class T>
class Holder {};
}  // namespace Outer::Inner

namespace {
class LocalView {};
}  // namespace

namespace {

using Korvel::Tools::TypeNameOf;

TEST(TypeNameOfTest, NamesTypesWithoutTheirNamespaces) {
    EXPECT_EQ(TypeNameOf<Outer::Inner::UnitView>(), "UnitView");
    EXPECT_EQ(TypeNameOf<LocalView>(), "LocalView");
    // Qualifiers must go inside the template arguments too, not just before the outer name.
    EXPECT_EQ(TypeNameOf<Outer::Inner::Holder<Outer::Inner::UnitView>>(), "Holder<UnitView>");
    EXPECT_EQ(TypeNameOf<Outer::Inner::Holder<LocalView*>>(), "Holder<LocalView*>");
    EXPECT_EQ(TypeNameOf<int>(), "int");
}

}  // namespace
