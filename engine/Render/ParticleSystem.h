#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Core/Color.h"
#include "engine/Core/Ref.h"
#include "engine/Render/Material.h"
#include "engine/Scene/Component.h"

namespace Engine {

// A simple system of particles, simulated on the CPU in the frame (its Update, on game time) and
// drawn as small squares facing the camera: the lamp flash and the confetti.
//
// A cycle lasts Duration seconds; while it runs the system emits RateOverTime particles per second
// plus the counted bursts at their times. A looping system starts the next cycle at once; another one
// stops emitting, and stops playing once its last particle has died. Particles start at the
// system's position (or within ShapeRadius of it), fly off in a cone of ShapeAngle degrees around the
// object's up axis at StartSpeed, fall with GravityModifier times the Earth's gravity, and live
// StartLifetime seconds. They move in world space: moving the system does not drag the particles
// already out.
//
// Particles live in a pool of MaxParticles made when the system wakes; a full pool emits nothing
// more, and the frame allocates nothing.
class ParticleSystem final : public Component {
  public:
    struct Burst {
        float Time = 0.0f;  // seconds into the cycle
        int32_t Count = 10;

        template <class V>
        void Fields(V& v) {
            v("Time", Time);
            v("Count", Count);
        }
    };

    struct Particle {
        glm::vec3 Position{0.0f};  // world space
        glm::vec3 Velocity{0.0f};  // world units per second
        Color StartColor;
        float Size = 0.0f;  // world units, edge of the square
        float Age = 0.0f;   // seconds
        float Lifetime = 0.0f;
    };

    static constexpr float kGravity = 9.81f;          // world units per second squared, downwards
    static constexpr float kMinimumDuration = 0.05f;  // seconds; shorter cycles are authoring mistakes

    ParticleSystem() = default;
    std::string_view TypeName() const override { return "ParticleSystem"; }
    // "_duration", "_looping", "_playOnAwake", "_startLifetime", "_startSpeed", "_startSize",
    // "_startColor", "_startColorChoices", "_gravityModifier", "_rateOverTime", "_bursts",
    // "_maxParticles", "_shapeAngle", "_shapeRadius", "_fadeOut", "_material".
    void Fields(FieldVisitor& visitor) override;

    // Starts a cycle (from its beginning) unless the system is playing already; with `withChildren`,
    // the systems on active objects below it too.
    void Play(bool withChildren = true);
    // Stops emitting; the particles out finish their lives.
    void Stop(bool withChildren = true);
    // Removes every particle at once.
    void Clear(bool withChildren = true);
    // From Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool IsPlaying() const { return _playing; }
    // Playing and within a cycle.
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    std::span<const Particle> Particles() const { return _particles; }
    // The colour a particle is drawn with now (faded with age when FadeOut is on).
    Color ColorOf(const Particle& particle) const;

    // Advances the system by `deltaTime` seconds (Update does this every frame with game time).
    void Simulate(float deltaTime);

    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float perSecond) { _rateOverTime = perSecond; }
    const std::vector<Burst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<Burst> bursts) { _bursts = std::move(bursts); }
    float ShapeAngle() const { return _shapeAngle; }
    void SetShapeAngle(float degrees) { _shapeAngle = degrees; }
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float radius) { _shapeRadius = radius; }
    int MaxParticles() const { return _maxParticles; }
    // Resizes the pool; particles past the new size are removed.
    void SetMaxParticles(int count);
    Material* GetMaterial() const { return _material.Get(); }
    void SetMaterial(Material* material) { _material = material; }

    // The systems that draw now (in no particular order).
    static const std::vector<ParticleSystem*>& Enabled();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static std::vector<ParticleSystem*>& EnabledList();
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& action);
    void Emit(int count);
    void EmitBursts(float from, float to, bool includeEnd);
    float Random01();

    float _duration = 1.0f;  // seconds per cycle
    bool _looping = false;
    bool _playOnAwake = false;    // play whenever the system is enabled
    float _startLifetime = 1.0f;  // seconds
    float _startSpeed = 2.0f;     // world units per second
    float _startSize = 0.2f;      // world units
    Color _startColor = Color::White();
    std::vector<Color> _startColorChoices;  // when not empty: each particle takes one at random
    float _gravityModifier = 0.0f;          // times kGravity
    float _rateOverTime = 10.0f;            // particles per second
    std::vector<Burst> _bursts;
    int32_t _maxParticles = 1000;
    float _shapeAngle = 25.0f;  // degrees from the up axis; 180 sends particles every way
    float _shapeRadius = 0.0f;  // world units; 0 emits from a point
    bool _fadeOut = true;       // alpha falls to 0 over each particle's life
    Ref<Material> _material;

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;      // seconds into the current cycle
    float _rateRemainder = 0.0f;  // fraction of a particle owed by the rate
    std::uint32_t _random = 0;
    int _enabledIndex = -1;
};

}  // namespace Engine
