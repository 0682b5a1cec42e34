/*
 * Checks keyframe animation by stepping whole engine frames of a fixed length and reading the
 * transforms that a playing clip has written. The fixture builds a parent and a child in the
 * active scene, with one clip that plays once and one that loops; its tests start clips by name,
 * run frames and compare the pose with values worked out from straight-line curves. The last test
 * stands apart from the fixture and loads a clip from a JSON file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/EngineTypes.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Animation.h"
#include "engine/Render/AnimationClip.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "tests/testing/TempDir.h"

namespace {

using Engine::Animation;
using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::Frame;
using Engine::GameObject;
using Engine::Keyframe;
using Engine::LogCapture;
using Engine::LogLevel;

// Four frames make exactly 0.5 s, the length of the shake, so clip times add up without rounding
// drift.
constexpr float kFrame = 0.125f;  // seconds, exact in binary

// Straight lines between (time, value) keys.
AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    for (auto [time, value] : points) {
        keys.push_back({time, value, 0.0f, 0.0f});
    }
    // Both ends of a segment get its slope as their tangent, so the curve runs straight between
    // them. The keys {0, 0}, {0.25, 1}, {0.5, 0} give slopes 4 and -4: the middle key is entered
    // at 4 and left at -4. Times must rise strictly, because the slope divides by their
    // difference. A single key skips the loop and keeps its zero tangents.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float slope = (keys[i + 1].Value - keys[i].Value) / (keys[i + 1].Time - keys[i].Time);
        keys[i].OutTangent = slope;
        keys[i + 1].InTangent = slope;
    }
    return AnimationCurve(std::move(keys));
}

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Time::Reset();
        // A house: the animated object, with its body as a child.
        _house = GameObject::Create("House");
        _house->GetTransform().SetPosition({10.0f, 0.0f, 5.0f});
        _body = GameObject::Create("Body", &_house->GetTransform());
        _animation = _house->AddComponent<Animation>();

        // The shake: the body sways sideways and back over half a second, and swells a little.
        _shake = std::make_unique<AnimationClip>();
        _shake->SetName("Shake");
        _shake->AddCurve({"Body",
                          AnimationClip::Property::LocalPosition,
                          Linear({{0, 0}, {0.25f, 1}, {0.5f, 0}}),
                          {},
                          {}});
        _shake->AddCurve({"Body", AnimationClip::Property::LocalScale, Linear({{0, 1}, {0.5f, 2}}),
                          Linear({{0, 1}, {0.5f, 2}}), Linear({{0, 1}, {0.5f, 2}})});
        _spin = std::make_unique<AnimationClip>();
        _spin->SetName("Spin");
        _spin->SetWrapMode(AnimationClip::WrapMode::Loop);
        // The empty path targets the object that carries the Animation. Only the Y curve has keys,
        // turning it 80 degrees in one second.
        _spin->AddCurve({"", AnimationClip::Property::LocalRotation, {}, Linear({{0, 0}, {1, 80}}), {}});
        // The component gets raw pointers while the fixture owns the clips. TearDown clears the
        // scene before the fixture's members are destroyed, so the clips are still there at that
        // point.
        _animation->AddClip(_shake.get());
        _animation->AddClip(_spin.get());
    }
    void TearDown() override { Engine::Scene::Active().Clear(); }

    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame::Run(kFrame);
        }
    }
    glm::vec3 Body() const { return _body->GetTransform().LocalPosition(); }

    GameObject* _house = nullptr;
    GameObject* _body = nullptr;
    Animation* _animation = nullptr;
    std::unique_ptr<AnimationClip> _shake;
    std::unique_ptr<AnimationClip> _spin;
};

TEST_F(AnimationTest, AClipIsSampledEveryFrameAndAOnceClipEndsOnItsLastKeys) {
    EXPECT_FLOAT_EQ(_shake->Length(), 0.5f);
    ASSERT_TRUE(_animation->Play("Shake"));
    EXPECT_TRUE(_animation->IsPlaying("Shake"));
    const float expected[] = {0.5f, 1.0f, 0.5f};  // at 0.125, 0.25 and 0.375 s
    for (float x : expected) {
        Run(1);
        EXPECT_NEAR(Body().x, x, 1e-4f);
    }
    // At 0.375 s of 0.5 s the scale has gone three quarters of the way from 1 to 2.
    EXPECT_NEAR(_body->GetTransform().LocalScale().y, 1.75f, 1e-4f);
    // The fourth frame reaches the end of the clip: the last keys must still be written although
    // playing stops.
    Run(1);
    EXPECT_NEAR(Body().x, 0.0f, 1e-4f);
    EXPECT_NEAR(_body->GetTransform().LocalScale().z, 2.0f, 1e-4f);
    EXPECT_FALSE(_animation->IsPlaying());
    // The house itself never moved: only its body is animated.
    EXPECT_EQ(_house->GetTransform().Position(), glm::vec3(10.0f, 0.0f, 5.0f));
}

TEST_F(AnimationTest, ALoopingClipWrapsAround) {
    ASSERT_TRUE(_animation->Play("Spin"));
    Run(10);  // 1.25 s: a quarter into the second turn
    // 1.25 s wraps to 0.25 s, and 0.25 × 80 = 20 degrees; holding the last key would give 80.
    EXPECT_NEAR(_house->GetTransform().LocalEulerAngles().y, 20.0f, 1e-3f);
    EXPECT_TRUE(_animation->IsPlaying("Spin"));
    _animation->Stop();
    Run(2);
    EXPECT_NEAR(_house->GetTransform().LocalEulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(AnimationTest, PlayingThePlayingClipGoesOnAndAnotherClipTakesOver) {
    _animation->Play("Shake");
    Run(1);
    // Playing the clip that already plays must not rewind it: two frames give 0.25 s and the peak
    // at x = 1, where a restart would give 0.125 s and 0.5.
    _animation->Play("Shake");
    Run(1);
    EXPECT_FLOAT_EQ(_animation->ClipTime(), 0.25f);
    EXPECT_NEAR(Body().x, 1.0f, 1e-4f);
    _animation->Play("Spin");
    EXPECT_FALSE(_animation->IsPlaying("Shake"));
    Run(1);
    EXPECT_NEAR(Body().x, 1.0f, 1e-4f);  // the shake stopped where it was
    EXPECT_FLOAT_EQ(_animation->ClipTime(), 0.125f);
}

TEST_F(AnimationTest, ClipsAreFoundByNameAndUnknownNamesAreReported) {
    EXPECT_EQ(_animation->GetClip("Spin"), _spin.get());
    EXPECT_EQ(_animation->GetClip("spin"), nullptr);
    LogCapture log;
    EXPECT_FALSE(_animation->Play("Bounce"));
    // Without a name, Play needs a default clip. The fixture's AddClip calls do not set one, so
    // this fails until SetClip below.
    EXPECT_FALSE(_animation->Play());
    EXPECT_FALSE(_animation->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error, "no clip named 'Bounce'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no default clip"), 1);
    _animation->SetClip(_shake.get());
    EXPECT_TRUE(_animation->Play());
    EXPECT_TRUE(_animation->IsPlaying("Shake"));
}

TEST_F(AnimationTest, ACurveForAMissingChildIsSkippedAndTheRestPlays) {
    _body->SetName("Roof");
    LogCapture log;
    _animation->Play("Shake");
    Run(2);
    // The shake has two curves and two frames have run, so a warning for each curve on every frame
    // would count 4.
    EXPECT_EQ(log.Count(LogLevel::Warning, "names 'Body', which is not below this object"), 2);
    EXPECT_EQ(Body(), glm::vec3(0.0f));
    EXPECT_TRUE(_animation->IsPlaying());
}

TEST(AnimationClipAssetTest, ClipsLoadFromJsonAndDropCurvesOfUnknownProperties) {
    Testing::TempDir folder;
    const std::string previous = Engine::Application::AssetsPath();
    Engine::Application::SetAssetsPath(folder.Path().string());
    Engine::RegisterEngineTypes();
    std::filesystem::create_directories(folder / "Animations");
    // The stream is a temporary, so the file is closed at the end of this statement, before Load
    // reads it. The curve to be dropped has its key at 2 s, so the length of 0.4 s checked below
    // also proves that it no longer counts.
    std::ofstream(folder / "Animations/Shake.json") << R"({
        "$type": "AnimationClip", "_wrapMode": 1,
        "_curves": [
            {"Path": "Body", "Property": 0,
             "X": {"_keys": [{"Time": 0, "Value": 0}, {"Time": 0.4, "Value": 0.2}]}},
            {"Path": "Body", "Property": 9, "Y": {"_keys": [{"Time": 2, "Value": 1}]}}
        ]})";
    LogCapture log;
    AnimationClip* clip = Engine::Resources::Load<AnimationClip>("Animations/Shake");
    ASSERT_NE(clip, nullptr);
    // The JSON holds no name; the expected one matches the file's name without its extension.
    EXPECT_EQ(clip->Name(), "Shake");
    EXPECT_EQ(clip->GetWrapMode(), AnimationClip::WrapMode::Loop);
    ASSERT_EQ(clip->Curves().size(), 1u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.4f);
    EXPECT_EQ(log.Count(LogLevel::Error, "animates property 9"), 1);
    Engine::Resources::UnloadAll();
    Engine::Application::SetAssetsPath(previous);
}

}  // namespace
