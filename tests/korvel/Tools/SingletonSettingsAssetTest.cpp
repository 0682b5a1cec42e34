/*
 * Checks that a settings asset is loaded on demand through Instance(), from an asset that bears
 * the name of its type. A failed lookup returns null and is tried again at the next call, while a
 * successful one keeps returning the same object. The fixture registers the type before a test
 * asks for it.
 */
#include <gtest/gtest.h>

#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/FieldVisitor.h"
#include "korvel/Tools/SingletonSettingsAsset.h"
#include "tests/korvel/PoolingFixture.h"

namespace Balance {

class TestBalance : public Korvel::Tools::SingletonSettingsAsset<TestBalance> {
  public:
    std::string_view TypeName() const override { return "TestBalance"; }
    void Fields(Engine::FieldVisitor& v) override { v("UnitSpeed", UnitSpeed); }
    float UnitSpeed = 1.0f;
};

}  // namespace Balance

namespace PoolingTests {
namespace {

using Balance::TestBalance;

class SingletonSettingsAssetTest : public PoolingFixture {
  protected:
    void SetUp() override {
        PoolingFixture::SetUp();
        Engine::Resources::RegisterAssetType<TestBalance>("TestBalance");
    }
};

TEST_F(SingletonSettingsAssetTest, LoadsTheAssetNamedAfterTheTypeAndRetriesWhileItIsMissing) {
    {
        Engine::LogCapture log;
        EXPECT_EQ(TestBalance::Instance(), nullptr);
        EXPECT_EQ(TestBalance::Instance(), nullptr);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "TestBalance"), 1);  // reported once, tried twice
    }
    // Written only after two failed calls, so the success below shows that a miss isn't
    // remembered.
    Write("TestBalance", R"({"UnitSpeed": 2.5})");
    TestBalance* balance = TestBalance::Instance();
    ASSERT_NE(balance, nullptr);
    EXPECT_FLOAT_EQ(balance->UnitSpeed, 2.5f);
    EXPECT_EQ(TestBalance::Instance(), balance);
}

}  // namespace
}  // namespace PoolingTests
