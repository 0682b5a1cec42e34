/*
 * Pins the field names, and their order, that the numeric records and the flag container declare,
 * reading them through a probe instead of going through JSON text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Model/GameFlag.h"
#include "game/Model/Numbers/BigNumber.h"
#include "game/Model/Numbers/GameParam.h"
#include "game/Model/Numbers/GameProgress.h"
#include "game/Model/Numbers/Progress.h"
#include "korvel/Tools/FlagsContainer.h"
#include "tests/testing/FieldProbe.h"

namespace Game::Model::Numbers {
namespace {

using Names = std::vector<std::string>;

// The save writes these keys in this order; a stored snapshot depends on them.
TEST(StoredFields, RecordsDeclareTheSavedFieldsBaseFirst) {
    BigNumber number;
    EXPECT_EQ(Testing::FieldNamesProbe::Of(number), (Names{"_sourceValue", "_value", "_boostK"}));

    GameParam param(Enums::GameParamType::Soft);
    EXPECT_EQ(Testing::FieldNamesProbe::Of(param),
              (Names{"_sourceValue", "_value", "_boostK", "_type", "_level"}));

    // A plain Progress ends at _state. The derived GameProgress below must append _type after
    // these five, so a field added to the base shifts the derived list too and both expectations
    // change together.
    Progress progress(std::make_shared<BigNumber>(3.0), false);
    EXPECT_EQ(Testing::FieldNamesProbe::Of(progress),
              (Names{"_target", "_current", "_deltaK", "_looped", "_state"}));

    GameProgress gameProgress(Enums::GameParamType::Timer, std::make_shared<BigNumber>(3.0), true);
    EXPECT_EQ(Testing::FieldNamesProbe::Of(gameProgress),
              (Names{"_target", "_current", "_deltaK", "_looped", "_state", "_type"}));

    Korvel::Tools::FlagsContainer<GameFlag> flags;
    EXPECT_EQ(Testing::FieldNamesProbe::Of(flags), (Names{"_flagsValue"}));
}

}  // namespace
}  // namespace Game::Model::Numbers
