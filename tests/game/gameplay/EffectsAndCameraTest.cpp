/*
 * Covers two parts of the running game: the visual effects, which are taken from pools and
 * replayed, and the camera, which fits a reference area into any screen. An effect is marked Able
 * once its time is up, and the next request of its type may then move and replay it instead of
 * taking another from the pool. The camera tests set the screen first and then either build a new
 * rig, which is fitted at once, or step the game so that the existing camera is fitted again.
 */
#include <glm/geometric.hpp>

#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/GameObject.h"
#include "game/GameCamera.h"
#include "game/MainGame.h"
#include "game/Model/Vfx/ConfettiEffect.h"
#include "game/Model/Vfx/LampEffect.h"
#include "korvel/Pooling/Pool.h"
#include "tests/game/gameplay/GameplayFixture.h"

namespace GameplayTesting {
namespace {

using Game::Enums::GameEffectType;
using Game::Model::Vfx::ConfettiEffect;
using Game::Model::Vfx::LampEffect;
using Korvel::Pooling::Pool;

class EffectsTest : public GameplayTest {
  protected:
    void SetUp() override { Load(); }
    // Converts at 60 frames a second and rounds, so 3.9 s becomes 234 frames and 0.2 s becomes 12.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }
};

TEST_F(EffectsTest, EffectsArePrewarmedAndPlayedWhereTheyAreWantedUnderTheEffectsRoot) {
    // Read before anything is played, since playing takes an effect out of its pool: the lamp
    // below brings the 10 down to 9.
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 10);
    EXPECT_EQ(Pool::GetPoolCount<ConfettiEffect>(), 1);
    Effects()->Play(GameEffectType::LampEffect, {1, 0, 2});
    ASSERT_EQ(Effects()->Effects().size(), 1u);
    auto& lamp = *Effects()->Effects()[0];
    EXPECT_EQ(lamp.Type(), GameEffectType::LampEffect);
    EXPECT_EQ(lamp.transform().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(lamp.GetTransform().Parent(), Game::MainGame::VfxContainer());
    EXPECT_TRUE(lamp.Vfx()->IsPlaying());
    EXPECT_EQ(Pool::GetPoolCount<LampEffect>(), 9);
}

// Three lamps asked for in the same frame cannot share, as none has finished. After 1.5 s they are
// free again, and the fourth request takes the first in the list, so the list stays at three.
TEST_F(EffectsTest, AFinishedLampIsPlayedAgainInsteadOfANewOneAndListedOnce) {
    Effects()->Play(GameEffectType::LampEffect, {0, 0, 0});
    Effects()->Play(GameEffectType::LampEffect, {1, 0, 0});
    Effects()->Play(GameEffectType::LampEffect, {2, 0, 0});
    ASSERT_EQ(Effects()->Effects().size(), 3u) << "three at once are three effects";
    auto* first = Effects()->Effects()[0].Get();
    Seconds(1.5f);
    EXPECT_TRUE(first->Able);
    Effects()->Play(GameEffectType::LampEffect, {5, 0, 5});
    EXPECT_EQ(Effects()->Effects().size(), 3u);
    EXPECT_EQ(first->transform().Position(), glm::vec3(5, 0, 5))
        << "the first finished one moved and replayed";
    EXPECT_FALSE(first->Able);
    // A lamp listed twice would have its timer advanced twice a frame, and this half second would
    // count as a whole one. Together with the next wait, the lamp is still busy at 0.5 s and free
    // at 1.1 s.
    Seconds(0.5f);
    EXPECT_FALSE(first->Able) << "its timer runs once per frame, however often it was reused";
    Seconds(0.6f);
    EXPECT_TRUE(first->Able);
}

TEST_F(EffectsTest, ConfettiIsReusableFourSecondsAfterItWasPlayed) {
    // The null model means that nobody owns this confetti.
    Effects()->Play(GameEffectType::ConfettiEffect, nullptr, {0, 1, 0});
    ASSERT_EQ(Effects()->Effects().size(), 1u);
    auto* confetti = Effects()->Effects()[0].Get();
    // The two waits stand on either side of the 4 s: 3.9 s is too early, 4.1 s is late enough.
    Seconds(3.9f);
    EXPECT_FALSE(confetti->Able);
    Seconds(0.2f);
    EXPECT_TRUE(confetti->Able);
}

// Every level's goal house asks for confetti of its own: over a session of levels the effects must
// not pile up, one new confetti per level won.
TEST_F(EffectsTest, AModelKeepsItsConfettiAndTheNextModelPlaysAFinishedOneAgain) {
    // A bare model is enough here, because the effects use it just to tell one owner from another.
    struct GoalHouse final : Korvel::Model::BaseModel {};
    const auto firstHouse = std::make_shared<GoalHouse>();
    const auto secondHouse = std::make_shared<GoalHouse>();
    const auto thirdHouse = std::make_shared<GoalHouse>();
    Effects()->Play(GameEffectType::ConfettiEffect, firstHouse.get(), {0, 1, 0});
    ASSERT_EQ(Effects()->Effects().size(), 1u);
    auto* confetti = Effects()->Effects()[0].Get();
    EXPECT_EQ(confetti->OwnerModel(), firstHouse);
    // The same owner gets its own confetti back even though no time has passed and it is still
    // playing.
    Effects()->Play(GameEffectType::ConfettiEffect, firstHouse.get(), {0, 2, 0});
    EXPECT_EQ(Effects()->Effects().size(), 1u) << "the house's own confetti again";

    Effects()->Play(GameEffectType::ConfettiEffect, secondHouse.get(), {0, 3, 0});
    ASSERT_EQ(Effects()->Effects().size(), 2u) << "the first is still playing: a second one";
    // Past the 4 s, so both confetti are free when the third house asks.
    Seconds(4.1f);
    Effects()->Play(GameEffectType::ConfettiEffect, thirdHouse.get(), {0, 4, 0});
    EXPECT_EQ(Effects()->Effects().size(), 2u) << "a finished one plays for the third house";
    // The list's size alone would not show effects taken from the pool and lost, so the pool is
    // compared as well.
    const int before = Pool::GetPoolCount<ConfettiEffect>();
    for (int level = 0; level < 20; ++level) {
        // Each house lives for one round of the loop, so every round asks with a model that has no
        // confetti yet and has to take over a finished one.
        const auto house = std::make_shared<GoalHouse>();
        Effects()->Play(GameEffectType::ConfettiEffect, house.get(), {0, 0, 0});
        Seconds(4.1f);
    }
    EXPECT_EQ(Effects()->Effects().size(), 2u) << "twenty more levels won, no more confetti";
    EXPECT_EQ(Pool::GetPoolCount<ConfettiEffect>(), before);
}

// A LampEffect added to an empty object has no particle system. Play then does nothing at all: the
// object is not moved, and the effect does not become Able, so it is not offered for reuse.
TEST_F(EffectsTest, AnEffectWithoutParticlesPlaysNothingAndStaysWhereItIs) {
    Engine::GameObject* object = Engine::GameObject::Create("Bare", Game::MainGame::VfxContainer());
    object->GetTransform().SetPosition({3, 0, 3});
    auto* bare = object->AddComponent<LampEffect>();
    bare->Play(glm::vec3(9, 9, 9));
    EXPECT_EQ(object->GetTransform().Position(), glm::vec3(3, 0, 3));
    EXPECT_FALSE(bare->Able);
}

TEST_F(EffectsTest, AnEffectTypeWithoutEffectsIsReportedOnce) {
    Engine::LogCapture log;
    Effects()->Play(GameEffectType::None, {0, 0, 0});
    // Asked twice on purpose: the error is expected once, so repeated requests do not flood the
    // log.
    Effects()->Play(GameEffectType::None, {0, 0, 0});
    EXPECT_TRUE(Effects()->Effects().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "There is no None effect"), 1);
}

class GameCameraTest : public GameplayTest {
  public:
    // The screen's size and safe area are static and would leak into later tests. The destructor
    // restores them even when an ASSERT has ended the test early.
    ~GameCameraTest() override {
        Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
        Engine::Screen::ClearSafeArea();
    }

  protected:
    // A rig with its lens as the scene would have them, the lens at `place` with an authored size of 10.
    static Engine::Camera& NewRig(glm::vec3 place = {0, 0, 0}) {
        Engine::GameObject* rig = Engine::GameObject::Create("Rig");
        Engine::GameObject* lens = Engine::GameObject::Create("Lens", &rig->GetTransform());
        lens->GetTransform().SetLocalPosition(place);
        auto* camera = lens->AddComponent<Engine::Camera>();
        // The size has to be set before GameCamera is added, as that component takes it as the
        // authored size and fits the view straight away.
        camera->SetOrthographicSize(10.0f);
        rig->AddComponent<Game::GameCamera>();
        // The new rig replaces the scene's camera as the published one.
        EXPECT_EQ(Game::GameCamera::EngineCam(), camera);
        EXPECT_EQ(Game::GameCamera::Instance(), rig->GetComponent<Game::GameCamera>());
        return *camera;
    }
    // The reference area's corners on the screen, as viewport points of the view: inside 0..1 when
    // the whole area is in sight.
    static std::vector<glm::vec3> ReferenceCorners(const Engine::Camera& camera, glm::vec3 centre) {
        // Half the height equals the authored size of 10, because an orthographic size is half the
        // visible height. Half the width follows from the reference shape: 10 × 1242 / 2688 is
        // about 4.62.
        const float halfHeight = 10.0f;
        const float halfWidth = halfHeight * (1242.0f / 2688.0f);
        std::vector<glm::vec3> corners;
        for (const glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
            // The points lie 10 units in front of the given centre; in an orthographic view depth
            // does not change where they appear. The corners come out bottom left, bottom right,
            // top left, top right, and the safe area test picks them by index.
            corners.push_back(camera.WorldToViewportPoint(
                centre + glm::vec3(corner.x * halfWidth, corner.y * halfHeight, 10.0f)));
        }
        return corners;
    }
};

// Narrower screens than the reference see more height, wider ones more width: the reference area is
// never cut.
TEST_F(GameCameraTest, TheWholeReferenceAreaStaysInViewOnEveryScreen) {
    struct Case {
        int Width, Height;
        float Expected;
    };
    const float target = 1242.0f / 2688.0f;
    // Only 400x1000 is narrower than the reference: its aspect is 0.4 against about 0.462, so the
    // size grows to 10 × 0.462 / 0.4, about 11.55, and the half width is 4.62 again. The other
    // screens are at least as wide in shape and keep 10.
    for (const Case& c :
         {Case{1000, 2000, 10.0f}, Case{1242, 2688, 10.0f}, Case{400, 1000, 10.0f * target / 0.4f},
          Case{720, 1280, 10.0f}, Case{768, 1024, 10.0f}, Case{2000, 1000, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
        // The size is set before the rig exists, because the check follows without a step in
        // between.
        Engine::Screen::SetSize(c.Width, c.Height);
        Engine::Camera& camera = NewRig();
        EXPECT_NEAR(camera.OrthographicSize(), c.Expected, 1e-4f);
        for (const glm::vec3 corner : ReferenceCorners(camera, {0, 0, 0})) {
            EXPECT_GE(corner.x, -1e-4f);
            EXPECT_LE(corner.x, 1.0f + 1e-4f);
            EXPECT_GE(corner.y, -1e-4f);
            EXPECT_LE(corner.y, 1.0f + 1e-4f);
        }
    }
}

// A phone's cut-out at the top: the reference area fits below it, centred in what is left.
TEST_F(GameCameraTest, TheReferenceAreaFitsInsideTheSafeArea) {
    Engine::Screen::SetSize(1242, 2688);
    // The area starts at the bottom left and leaves out the top 200 of the 2688 pixels.
    Engine::Screen::SetSafeArea({0.0f, 0.0f, 1242.0f, 2488.0f});
    Engine::Camera& camera = NewRig({1, 2, 3});
    // The 20 units of height must fit into 2488 pixels, so the whole screen shows 20 × 2688 / 2488
    // units and the size becomes about 10.8.
    EXPECT_NEAR(camera.OrthographicSize(), 10.0f * 2688.0f / 2488.0f, 1e-3f);
    // The corners are taken around the authored place, not around where the lens is now: the
    // camera moves to bring that area into the safe part.
    for (const glm::vec3 corner : ReferenceCorners(camera, {1, 2, 3})) {
        EXPECT_LE(corner.y, 2488.0f / 2688.0f + 1e-4f) << "below the cut-out";
        EXPECT_GE(corner.y, -1e-4f);
    }
    const float top = ReferenceCorners(camera, {1, 2, 3})[3].y;
    const float bottom = ReferenceCorners(camera, {1, 2, 3})[0].y;
    // Half of 2488 is 1244, so the middle of the area appears at about 0.463 of the screen's
    // height instead of 0.5. The lens has to sit about 0.8 units above its authored place for
    // that.
    EXPECT_NEAR((top + bottom) * 0.5f, 1244.0f / 2688.0f, 1e-4f) << "centred in the safe area";
}

// The screen changes while the game runs: the view follows it, and a screen back at its old size
// gets its old view back.
TEST_F(GameCameraTest, TheViewIsFittedAgainWhenTheScreenChanges) {
    Engine::Camera* camera = Game::GameCamera::EngineCam();
    ASSERT_NE(camera, nullptr);
    // Taken before the screen is changed; the later fits are compared with these two values.
    const float authored = camera->OrthographicSize();
    const glm::vec3 place = camera->GetTransform().LocalPosition();
    Engine::Screen::SetSize(400, 1000);
    // The fit happens in the game's frame, so each change of the screen needs a step before it is
    // checked.
    Step();
    EXPECT_NEAR(camera->OrthographicSize(), authored * (1242.0f / 2688.0f) / 0.4f, 1e-4f);
    Engine::Screen::SetSize(1170, 540);
    Step();
    // Back at exactly the authored size: each fit starts from the authored values, not from the
    // result of the one before.
    EXPECT_NEAR(camera->OrthographicSize(), authored, 1e-4f);
    // 500 of 540 pixels are left, so the view grows by 540 / 500 = 1.08 and shifts to centre the
    // area in them.
    Engine::Screen::SetSafeArea({0.0f, 0.0f, 1170.0f, 500.0f});
    Step();
    EXPECT_GT(camera->OrthographicSize(), authored);
    EXPECT_NE(camera->GetTransform().LocalPosition(), place);
    Engine::Screen::ClearSafeArea();
    Engine::Screen::SetSize(Engine::Screen::kReferenceWidth, Engine::Screen::kReferenceHeight);
    Step();
    EXPECT_NEAR(camera->OrthographicSize(), authored, 1e-4f);
    // Compared exactly: the place has to be the stored one again, without any remainder of the
    // shift.
    EXPECT_EQ(camera->GetTransform().LocalPosition(), place);
}

// No rig is built here: the camera comes from the game's own scene, and on the reference screen
// its size of 9 is left as authored.
TEST_F(GameCameraTest, TheSceneCameraIsPublishedWhenTheSceneStarts) {
    ASSERT_NE(Game::GameCamera::EngineCam(), nullptr);
    EXPECT_NEAR(Game::GameCamera::EngineCam()->OrthographicSize(), 9.0f, 1e-4f)
        << "fitted on the reference screen";
}

}  // namespace
}  // namespace GameplayTesting
