/*
 * Checks that a view accepts only models of its own type, can be unbound, and refers to its model
 * without owning it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "korvel/Model/BaseModel.h"
#include "korvel/View/ViewWithModel.h"

namespace {

using Korvel::Model::BaseModel;
using Korvel::Model::IWithModel;

class LampModel : public BaseModel {};
class OtherModel : public BaseModel {};

class LampView : public Korvel::View::ViewWithModel<LampModel> {
  public:
    std::string_view TypeName() const override { return "LampView"; }
};

class ViewWithModelTest : public ::testing::Test {
  protected:
    void TearDown() override { Engine::Scene::Active().Clear(); }

    // Made anew for each test, as the fixture is; the reference is valid until TearDown clears the
    // scene.
    LampView& _view = *Engine::GameObject::Create("lamp")->AddComponent<LampView>();
};

// A model of the wrong type does not leave the old one bound: the view ends up with none.
TEST_F(ViewWithModelTest, UntypedBindingTakesOnlyAModelOfTheViewsType) {
    auto lamp = std::make_shared<LampModel>();
    IWithModel& untyped = _view;

    untyped.SetModel(lamp);
    EXPECT_EQ(_view.Model(), lamp);

    untyped.SetModel(std::make_shared<OtherModel>());
    EXPECT_EQ(_view.Model(), nullptr);
}

// `lamp` is still held here, so the null comes from Clear and not from an expired model.
TEST_F(ViewWithModelTest, ClearUnbindsTheModel) {
    auto lamp = std::make_shared<LampModel>();
    _view.SetModel(lamp).Clear();
    EXPECT_EQ(_view.Model(), nullptr);
}

TEST_F(ViewWithModelTest, ViewDoesNotKeepItsModelAlive) {
    auto lamp = std::make_shared<LampModel>();
    _view.SetModel(lamp);
    lamp.reset();
    EXPECT_EQ(_view.Model(), nullptr);
}

}  // namespace
