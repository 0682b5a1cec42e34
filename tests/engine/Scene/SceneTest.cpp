/*
 * Checks the order in which a scene wakes, starts, updates and destroys its components, and how
 * objects are searched and moved in the tree. Most tests build a few objects, attach probes that
 * add each callback to one shared list, run frames and compare the whole list, so a missing, extra
 * or misplaced call fails. The active scene, the clock and that list outlive a single test, so the
 * fixtures reset what they use. The last part counts how many update steps one frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Time.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

using Engine::Component;
using Engine::ConstructionScope;
using Engine::Frame;
using Engine::GameObject;
using Engine::Ref;
using Engine::Scene;

// Shared by all probes, so that calls from different objects appear in one order. Tests clear it
// after their setup when only later calls matter.
std::vector<std::string> g_calls;

// Records every lifecycle callback as "<name>.<callback>".
class Probe : public Component {
  public:
    std::string_view TypeName() const override { return "Probe"; }
    std::string Tag = "probe";

  protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDestroy() override { Record("OnDestroy"); }

  private:
    // The tag is read at the time of the call, so renaming a probe changes its later entries but
    // not those already recorded.
    void Record(const char* what) { g_calls.push_back(Tag + "." + what); }
};

// Adds nothing but its type: a search for Probe must find it too, while a search for Derived must
// pass over plain probes.
class Derived : public Probe {
  public:
    std::string_view TypeName() const override { return "Derived"; }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Time::Reset();
        g_calls.clear();
    }
    void TearDown() override { Scene::Active().Clear(); }

    // The tag is set only after AddComponent returns. On an active object Awake and OnEnable have
    // run by then and stand in the list as "probe"; they carry the given tag only if waking is put
    // off, by an inactive object or a ConstructionScope.
    static Probe* AddProbe(GameObject* object, std::string tag) {
        auto* probe = object->AddComponent<Probe>();
        probe->Tag = std::move(tag);
        return probe;
    }
};

TEST_F(SceneTest, ComponentOnActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* object = GameObject::Create("a");
    auto* probe = object->AddComponent<Probe>();
    probe->Tag = "a";  // set after Awake: the first two calls carry the default tag
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    g_calls.clear();
    // Two frames show that Start runs once, before the first Update, and not again in the second.
    Frame::Run(0.016f);
    Frame::Run(0.016f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivationAndTogglesEnableOnEveryChange) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    // Switched off before the probe is added, so Awake waits and later carries the tag "c".
    parent->SetActive(false);
    AddProbe(child, "c");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    child->SetActive(false);
    child->SetActive(true);
    parent->SetActive(false);
    child->SetActive(false);  // already inactive in the hierarchy: no callback
    // In order: the parent's activation gives Awake and OnEnable, the child going off and on gives
    // OnDisable and OnEnable, and the parent going off gives the last OnDisable. Awake does not
    // repeat.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                                 "c.OnDisable"}));
}

TEST_F(SceneTest, DeactivatedOrDisabledComponentsGetNoFrameCallbacks) {
    GameObject* object = GameObject::Create("a");
    Probe* probe = AddProbe(object, "a");
    GameObject* other = GameObject::Create("b");
    AddProbe(other, "b");
    other->SetActive(false);
    probe->SetEnabled(false);
    // Drops the calls made by the setup itself, so that whatever is left comes from the frame.
    g_calls.clear();
    Frame::Run(0.016f);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SceneTest, ConstructionScopeWakesEverythingBeforeAnyStart) {
    {
        // Waking waits until this scope object ends at the closing brace below. That gives time to
        // build the whole tree, set the tags and hide objects first.
        ConstructionScope scope;
        GameObject* root = GameObject::Create("root");
        AddProbe(root, "root");
        GameObject* child = GameObject::Create("child", &root->GetTransform());
        AddProbe(child, "child");
        GameObject* hidden = GameObject::Create("hidden", &root->GetTransform());
        hidden->SetActive(false);
        AddProbe(hidden, "hidden");
        EXPECT_TRUE(g_calls.empty());
    }
    // Parents wake before children, and each probe gets its Awake and OnEnable together before the
    // next one's turn. The hidden object's probe stays asleep.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(SceneTest, DestroyedObjectAnswersUntilEndOfFrameThenRefsReadEmpty) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    Probe* probe = AddProbe(child, "c");
    Ref<GameObject> parentRef(parent);
    Ref<Probe> probeRef(probe);
    g_calls.clear();

    // Only marks the object. Until the frame ends, references to it hold and searches below it
    // still find the probe.
    Scene::Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_EQ(parent->GetComponentInChildren<Probe>(), probe);

    // Called directly instead of through Frame::Run, so no Start or Update mixes into the expected
    // calls.
    Scene::Active().EndOfFrame();
    EXPECT_FALSE(parentRef);
    // The probe belonged to the child, which was never destroyed by name: it goes with its parent,
    // and the reference to it reads empty as well.
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(Scene::Active().ObjectCount(), 0);
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
    GameObject* object = GameObject::Create("a");
    Ref<GameObject> ref(object);
    Scene::Destroy(object, 2.0f);
    for (int frame = 0; frame < 5; ++frame) {
        Frame::Run(0.25f);
    }
    EXPECT_TRUE(ref) << "1.25 s of 2 s have passed";
    // Four more frames bring the time to 2.25 s, past the 2 s asked for.
    for (int frame = 0; frame < 4; ++frame) {
        Frame::Run(0.25f);
    }
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, ComponentDestroyedDuringUpdateMissesNothingElse) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Destroys its victim from inside Update, while the frame is still running callbacks on other
    // components.
    struct Killer : Component {
        std::string_view TypeName() const override { return "Killer"; }
        GameObject* Victim = nullptr;
        void Update() override { Scene::Destroy(Victim); }
    };
    a->AddComponent<Killer>()->Victim = b;
    AddProbe(b, "b");
    g_calls.clear();
    Frame::Run(0.016f);
    // Destruction waits for the end of the frame, so b still runs in this frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Start", "b.Update", "b.LateUpdate", "b.OnDisable",
                                                 "b.OnDestroy"}));
}

// The probes are added in another order than the tree's, so the expected lists can only come from
// walking the tree. The second object carries two of them, which must come out in the order they
// were added.
TEST_F(SceneTest, ComponentQueriesVisitDepthFirstParentsBeforeChildrenSiblingsInOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* first = GameObject::Create("first", &root->GetTransform());
    GameObject* firstChild = GameObject::Create("firstChild", &first->GetTransform());
    GameObject* second = GameObject::Create("second", &root->GetTransform());
    GameObject* inactive = GameObject::Create("inactive", &root->GetTransform());
    AddProbe(second, "second");
    AddProbe(firstChild, "firstChild");
    second->AddComponent<Derived>()->Tag = "derived";
    AddProbe(root, "root");
    AddProbe(inactive, "inactive");
    inactive->SetActive(false);

    auto tags = [](const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (auto* p : probes)
            out.push_back(p->Tag);
        return out;
    };
    EXPECT_EQ(tags(root->GetComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "firstChild", "second", "derived"}));
    // Passing true also takes in inactive objects; without it the last one is left out.
    EXPECT_EQ(tags(root->GetComponentsInChildren<Probe>(true)),
              (std::vector<std::string>{"root", "firstChild", "second", "derived", "inactive"}));
    EXPECT_EQ(root->GetComponentInChildren<Derived>()->Tag, "derived");
    EXPECT_EQ(firstChild->GetComponentInParent<Probe>()->Tag, "firstChild");
    // The search upwards begins at the object itself. This one has no probe, so the answer comes
    // from its parent, while firstChild above answers with its own.
    EXPECT_EQ(first->GetComponentInParent<Probe>()->Tag, "root");
    // Being the starting point makes no exception: an inactive object's own probe is skipped too.
    EXPECT_EQ(inactive->GetComponentInChildren<Probe>(), nullptr);
}

namespace {

class Marked : public Component {
  public:
    std::string_view TypeName() const override { return "Marked"; }
};

class MarkedChild : public Marked {
  public:
    std::string_view TypeName() const override { return "MarkedChild"; }
};

// Component kinds by number: every third is Marked, the next one a MarkedChild, the next unmarked.
template <int N>
class Kind
    : public std::conditional_t<N % 3 == 0, Marked, std::conditional_t<N % 3 == 1, MarkedChild, Component>> {
  public:
    static constexpr int kNumber = N;
    std::string_view TypeName() const override { return "Kind"; }
};

constexpr int kKindCount = 40;  // more kinds than a search remembers

// The comma fold runs from left to right, so the component of kind n lands at index n of the list.
// The checks below rely on that.
template <int... N>
void AddKinds(GameObject& object, std::vector<Component*>& added,
              std::integer_sequence<int, N...> /*kinds*/) {
    (added.push_back(object.AddComponent<Kind<N>>()), ...);
}

// Gives one answer per kind: true where the search for exactly that type returns the very
// component added for it.
template <int... N>
std::vector<bool> FindEachKind(const GameObject& object, const std::vector<Component*>& added,
                               std::integer_sequence<int, N...> /*kinds*/) {
    return {object.GetComponent<Kind<N>>() == added[N]...};
}

// Turns the typed results into plain Component pointers, so that searches for different types can
// be compared with the same kind of list.
template <class T>
std::vector<Component*> Found(const GameObject& object) {
    std::vector<T*> found;
    object.GetComponents(found);
    return {found.begin(), found.end()};
}

}  // namespace

TEST_F(SceneTest, ComponentSearchesMatchDerivedTypesAcrossManyKindsAndRepeatedSearches) {
    GameObject* object = GameObject::Create("kinds");
    std::vector<Component*> added;
    // Only its type matters: it carries the numbers 0 to 39 from which the helpers deduce N.
    const auto kinds = std::make_integer_sequence<int, kKindCount>{};
    AddKinds(*object, added, kinds);
    std::vector<Component*> marked;
    std::vector<Component*> markedChildren;
    for (int n = 0; n < kKindCount; ++n) {
        // MarkedChild derives from Marked, so remainders 0 and 1 both count: of 40 kinds, 27 are
        // found as Marked and 13 of those as MarkedChild.
        if (n % 3 != 2) {
            marked.push_back(added[static_cast<std::size_t>(n)]);
        }
        if (n % 3 == 1) {
            markedChildren.push_back(added[static_cast<std::size_t>(n)]);
        }
    }
    // Asked again, every search must give the first answer, the kinds met past the remembered ones
    // included, and one searched type's answers must not leak into another's.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Found<Marked>(*object), marked);
        EXPECT_EQ(Found<MarkedChild>(*object), markedChildren);
        // No kind derives from Probe, so an empty answer must also stay the same when asked again.
        EXPECT_EQ(Found<Probe>(*object), std::vector<Component*>{});
        EXPECT_EQ(FindEachKind(*object, added, kinds), std::vector<bool>(kKindCount, true));
    }
    // Kind 0 is only Marked; kind 1 is the first MarkedChild.
    EXPECT_EQ(object->GetComponentInChildren<MarkedChild>(), added[1]);
}

TEST_F(SceneTest, ReparentingKeepsWorldPlaceAndRunsActivityChanges) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetLocalPosition({10, 0, 0});
    a->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetLocalPosition({1, 1, 1});
    AddProbe(b, "b");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);

    // With true the world position stays. The parent sits at x = 10 with scale 2, so the local x
    // becomes (1 - 10) / 2 = -4.5.
    b->GetTransform().SetParent(&a->GetTransform(), true);
    EXPECT_NEAR(b->GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, -4.5f, 1e-5f);

    b->GetTransform().SetParent(&a->GetTransform(), true);  // same parent: nothing
    // With false the local values stay instead, so without a parent the local -4.5 becomes the
    // world x.
    b->GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(b->GetTransform().Position().x, -4.5f, 1e-5f);

    g_calls.clear();
    // The new parent is inactive, so b becomes inactive in the hierarchy and its probe is
    // disabled, though b itself was not switched off.
    b->GetTransform().SetParent(&hidden->GetTransform(), false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnDisable"}));
    EXPECT_EQ(hidden->GetTransform().GetChild(0).GetGameObject().Name(), "b");
}

TEST_F(SceneTest, ParentCannotBecomeItsOwnDescendant) {
    Engine::LogCapture log;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    // Would close a loop, since b already hangs below a. The move is refused with an error and a
    // stays without a parent.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "descendant"), 1);
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST_F(SceneTest, SiblingOrderAndFind) {
    GameObject* root = GameObject::Create("root");
    for (const char* name : {"x", "y", "z"}) {
        GameObject::Create(name, &root->GetTransform());
    }
    Engine::Transform& rootTransform = root->GetTransform();
    // Moves z to the front, turning x, y, z into z, x, y, which puts y at index 2.
    rootTransform.Find("z")->SetAsFirstSibling();
    EXPECT_EQ(rootTransform.GetChild(0).GetGameObject().Name(), "z");
    EXPECT_EQ(rootTransform.Find("y")->GetSiblingIndex(), 2);
    GameObject::Create("deep", rootTransform.Find("x"));
    // A slash leads one level down: first the child x, then deep below it. The scene's own Find
    // below gets there by the bare name.
    EXPECT_NE(rootTransform.Find("x/deep"), nullptr);
    EXPECT_EQ(rootTransform.Find("x/none"), nullptr);
    EXPECT_EQ(Scene::Active().Find("deep")->Name(), "deep");
}

}  // namespace

namespace {

// Drops the game back to one step a frame in its `dropAt`th update.
class StepCounter : public Component {
  public:
    std::string_view TypeName() const override { return "StepCounter"; }
    int Updates = 0;
    int DropAt = 0;

  protected:
    void Update() override {
        // Counts first, then compares, so DropAt 2 acts during the second update. The count is at
        // least 1 here, so a DropAt of 0 never matches.
        if (++Updates == DropAt) {
            Engine::Time::SetStepsPerFrame(1);
        }
    }
};

struct StepsCase {
    int Asked;
    int DropAt;      // 0: never dropped
    int Steps;       // steps one frame runs
    float GameTime;  // seconds of play the frame adds, at 0.01 s a step
};

class FrameStepsTest : public ::testing::TestWithParam<StepsCase> {
  protected:
    void SetUp() override { Engine::Time::Reset(); }
    // The clock is reset after the test as well, or the number of steps asked for could reach
    // tests that run later.
    void TearDown() override {
        Scene::Active().Clear();
        Engine::Time::Reset();
    }
};

TEST_P(FrameStepsTest, AFrameRunsItsStepsInFullAndStopsAtOnceWhenTheyDrop) {
    auto* counter = GameObject::Create("counter")->AddComponent<StepCounter>();
    counter->DropAt = GetParam().DropAt;
    Engine::Time::SetStepsPerFrame(GetParam().Asked);
    // A single call runs all the steps. With 3 asked and a drop in the second update, the third
    // step is no longer run: 2 updates and 0.02 s.
    Frame::Run(0.01f);
    EXPECT_EQ(counter->Updates, GetParam().Steps);
    // Each step counts as a frame of its own and adds the full 0.01 s, not a share of it.
    EXPECT_EQ(Engine::Time::FrameCount(), GetParam().Steps);
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), GetParam().GameTime, 1e-6f);
}

// Requests out of range are brought into it: 0 and -4 run one step, and 1000 runs the maximum.
INSTANTIATE_TEST_SUITE_P(Steps, FrameStepsTest,
                         ::testing::Values(StepsCase{1, 0, 1, 0.01f}, StepsCase{3, 0, 3, 0.03f},
                                           StepsCase{3, 2, 2, 0.02f}, StepsCase{0, 0, 1, 0.01f},
                                           StepsCase{-4, 0, 1, 0.01f},
                                           StepsCase{1000, 0, Engine::Time::kMaximumStepsPerFrame,
                                                     0.01f * Engine::Time::kMaximumStepsPerFrame}));

}  // namespace
