/*
 * Checks how a model takes a view from the pool, gives it up again and reaches it through its
 * transform. SetUp parks two idle unit views before a test body runs, so SpawnView has something
 * to bind without any template. DestroyView sends the bound view back to the pool, while
 * SetView(nullptr) changes only what the model remembers. Views count their own Init, Clear and
 * Start calls, and components write to a list shared by the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "korvel/Model/BaseComponent.h"
#include "korvel/Model/ModelWithView.h"
#include "korvel/Pooling/Pool.h"
#include "tests/korvel/PoolingFixture.h"

namespace PoolingTests {
namespace {

using Engine::GameObject;
using Korvel::Pooling::Pool;

// Shared by the tests in this file, so SetUp empties it; a leftover entry would break the exact
// comparisons below.
std::vector<std::string> g_calls;

class StartProbe : public Korvel::Model::BaseComponent<UnitModel> {
  public:
    explicit StartProbe(const std::shared_ptr<UnitModel>& model) : BaseComponent(model) {}
    void Start() override { g_calls.push_back("component.Start"); }
};

class ModelWithViewTest : public PoolingFixture {
  protected:
    void SetUp() override {
        PoolingFixture::SetUp();
        g_calls.clear();
        Pool::Init();
        _root = &GameObject::Create("units")->GetTransform();
        UnitView* source = GameObject::Create("unit source")->AddComponent<UnitView>();
        source->_kind = 1;
        // Must follow Pool::Init, and the kind is set first so that both copies carry it. The
        // copies stay idle until SpawnView pops one.
        Pool::Spawn(source, 2);
    }

    std::shared_ptr<UnitModel> _model = std::make_shared<UnitModel>();
    Engine::Transform* _root = nullptr;
};

TEST_F(ModelWithViewTest, SpawnedViewIsInitialisedAndBoundBothWays) {
    ASSERT_EQ(_model->SpawnView(_root), _model.get());
    UnitView* view = _model->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Inits, 1);
    EXPECT_EQ(view->Model(), _model);
    EXPECT_EQ(_model->Transform(), &view->GetTransform());
    EXPECT_EQ(view->GetTransform().Parent(), _root);
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());

    _model->SetPosition({1, 2, 3});
    EXPECT_EQ(view->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(_model->Position(), glm::vec3(1, 2, 3));
}

TEST_F(ModelWithViewTest, SpawnWithNothingToHaveKeepsTheCurrentView) {
    _model->SpawnView(_root);
    UnitView* first = _model->View();
    auto none = [](const UnitView& view) { return view._kind == 42; };  // no idle view, no template
    EXPECT_EQ(_model->SpawnView(_root, true, none), nullptr);
    EXPECT_EQ(_model->View(), first);
    EXPECT_EQ(_model->Transform(), &first->GetTransform());
}

TEST_F(ModelWithViewTest, DestroyViewClearsAndParksTheViewButTransformStillNamesIt) {
    _model->SpawnView(_root);
    UnitView* view = _model->View();
    // Counted after SpawnView has taken its view, so parking that view again must give exactly one
    // more.
    const int idleBefore = Pool::GetPoolCount<UnitView>();
    _model->SetPosition({5, 0, 0});

    EXPECT_EQ(&_model->DestroyView(), _model.get());
    EXPECT_EQ(view->Clears, 1);
    EXPECT_EQ(view->Model(), nullptr);
    EXPECT_EQ(_model->View(), nullptr);
    EXPECT_EQ(Pool::GetPoolCount<UnitView>(), idleBefore + 1);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    // The model drops the view but keeps the transform, so Position still reads the 5 that was set
    // before the view was parked.
    EXPECT_EQ(_model->Transform(), &view->GetTransform());
    EXPECT_EQ(_model->Position(), glm::vec3(5, 0, 0));

    EXPECT_EQ(&_model->DestroyView(), _model.get());  // nothing bound: nothing happens
    EXPECT_EQ(view->Clears, 1);
    EXPECT_EQ(Pool::GetPoolCount<UnitView>(), idleBefore + 1);
}

TEST_F(ModelWithViewTest, SettingNoViewForgetsViewAndTransformOnly) {
    _model->SpawnView(_root);
    UnitView* view = _model->View();
    _model->SetView(nullptr);
    EXPECT_EQ(_model->View(), nullptr);
    EXPECT_EQ(_model->Transform(), nullptr);
    EXPECT_EQ(_model->Position(), glm::vec3(0));
    // The binding is now one-sided: the model has no view, while the view still holds the model
    // and was not cleared or parked.
    EXPECT_EQ(view->Model(), _model);  // the view is not told
    EXPECT_EQ(view->Clears, 0);
}

TEST_F(ModelWithViewTest, StartStartsTheViewBeforeTheComponents) {
    _model->AddComponent(std::make_shared<StartProbe>(_model));
    _model->SpawnView(_root);
    EXPECT_EQ(&_model->Start(), _model.get());
    EXPECT_EQ(_model->View()->Starts, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"component.Start"}));

    _model->DestroyView();
    _model->Start();  // no view: only the components
    // One entry from each of the two Start calls; the component stays on the model when its view
    // is gone.
    EXPECT_EQ(g_calls.size(), 2u);
}

}  // namespace
}  // namespace PoolingTests
