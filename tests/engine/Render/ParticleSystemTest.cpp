#include <gtest/gtest.h>

#include <string>

#include "engine/Core/Time.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Scene/Frame.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace {

using Engine::Frame;
using Engine::GameObject;
using Engine::ParticleSystem;

constexpr float kFrame = 0.125f;  // seconds; coarse, exact in binary, so cycle times add up exactly

class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Time::Reset(); }
    void TearDown() override { Engine::Scene::Active().Clear(); }

    // A burst-only system: no steady rate unless asked.
    static ParticleSystem* MakeSystem(float duration, float lifetime,
                                      std::vector<ParticleSystem::Burst> bursts,
                                      GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create("vfx", parent != nullptr ? &parent->GetTransform() : nullptr);
        auto* system = object->AddComponent<ParticleSystem>();
        system->SetDuration(duration);
        system->SetStartLifetime(lifetime);
        system->SetRateOverTime(0.0f);
        system->SetBursts(std::move(bursts));
        return system;
    }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame::Run(kFrame);
        }
    }
};

// A confetti-like system: bursts at their times, particles die at the end of their lives, and the
// system stops playing once the cycle is over and the last particle is gone.
TEST_F(ParticleSystemTest, BurstsEmitOnTimeAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* system = MakeSystem(1.0f, 0.55f, {{0.0f, 30}, {0.5f, 20}});
    system->Play();
    struct Step {
        int frames;
        int count;
        bool playing;
    };
    // A particle born in a frame counts as born at its start. Times after each step: 0.125 (first
    // burst), 0.5 (still 30), 0.625 (second burst; the first ones, 0.625 s old, are gone), 1 (the
    // cycle is over, the second ones live on), 1.125 (all gone).
    const Step steps[] = {{1, 30, true}, {3, 30, true}, {1, 20, true}, {3, 20, true}, {1, 0, false}};
    int frame = 0;
    for (const Step& step : steps) {
        Run(step.frames);
        frame += step.frames;
        EXPECT_EQ(system->ParticleCount(), step.count) << "after frame " << frame;
        EXPECT_EQ(system->IsPlaying(), step.playing) << "after frame " << frame;
    }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsEvenlyAndLoopingRepeatsTheBursts) {
    ParticleSystem* steady = MakeSystem(1.0f, 10.0f, {});
    steady->SetRateOverTime(15.0f);
    ParticleSystem* looping = MakeSystem(0.5f, 10.0f, {{0.0f, 4}});
    looping->SetLooping(true);
    steady->Play();
    looping->Play();
    Run(8);  // one second
    EXPECT_EQ(steady->ParticleCount(), 15);
    EXPECT_FALSE(steady->IsEmitting());
    EXPECT_EQ(looping->ParticleCount(), 8);  // cycles starting at 0 and 0.5 s
    Run(1);
    EXPECT_EQ(looping->ParticleCount(), 12);
    EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(ParticleSystemTest, ThePoolCapsTheParticlesOut) {
    ParticleSystem* system = MakeSystem(1.0f, 5.0f, {{0.0f, 500}});
    system->SetMaxParticles(64);
    system->Play();
    Run(1);
    EXPECT_EQ(system->ParticleCount(), 64);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishClearRemovesThemPlayDoesNotRestart) {
    ParticleSystem* system = MakeSystem(1.0f, 2.0f, {{0.0f, 10}, {0.3f, 5}});
    system->Play();
    Run(2);
    system->Play();  // already playing: the cycle goes on, no second first burst
    Run(2);
    EXPECT_EQ(system->ParticleCount(), 15);
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    Run(5);
    EXPECT_EQ(system->ParticleCount(), 15);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0);
    system->Play();  // stopped: a new cycle from its start
    Run(1);
    EXPECT_EQ(system->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, PlayReachesTheSystemsBelowUnlessToldOtherwise) {
    ParticleSystem* parent = MakeSystem(1.0f, 1.0f, {{0.0f, 3}});
    ParticleSystem* child = MakeSystem(1.0f, 1.0f, {{0.0f, 2}}, &parent->GetGameObject());
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(1);
    EXPECT_EQ(parent->ParticleCount(), 3);
    EXPECT_EQ(child->ParticleCount(), 2);
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyFromTheSystemFallAndFade) {
    ParticleSystem* system = MakeSystem(1.0f, 1.0f, {{0.0f, 1}});
    system->GetTransform().SetPosition({2.0f, 5.0f, 0.0f});
    system->SetShapeAngle(0.0f);
    system->SetStartSpeed(3.0f);
    system->SetGravityModifier(1.0f);
    system->Play();
    for (int i = 0; i < 50; ++i) {
        system->Simulate(0.01f);
    }
    ASSERT_EQ(system->ParticleCount(), 1);
    const ParticleSystem::Particle& particle = system->Particles()[0];
    // Straight up (the cone has no width) for half a second: v·t − g·t²/2, stepped in hundredths.
    EXPECT_NEAR(particle.Position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(particle.Position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(particle.Position.y, 5.0f + 3.0f * 0.5f - 0.5f * ParticleSystem::kGravity * 0.25f, 0.06f);
    EXPECT_NEAR(particle.Velocity.y, 3.0f - ParticleSystem::kGravity * 0.5f, 1e-3f);
    EXPECT_NEAR(system->ColorOf(particle).a, 0.5f, 1e-3f);  // half its life: half faded
}

}  // namespace
