/*
 * Simulates particles on the CPU: Update hands game time to Simulate, which emits what the step
 * owes from bursts and rate, then ages, moves and removes particles. Play and Stop set the flags
 * that steer emission, while Clear empties the pool; all three reach child systems through one
 * shared scratch list. Enabled systems stand in a static list that OnEnable and OnDisable keep
 * compact.
 */
#include "engine/Render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
namespace {

std::vector<ParticleSystem*>& ScratchSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

}  // namespace

std::vector<ParticleSystem*>& ParticleSystem::EnabledList() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
    return EnabledList();
}

void ParticleSystem::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_duration", _duration);
    visitor("_looping", _looping);
    visitor("_playOnAwake", _playOnAwake);
    visitor("_startLifetime", _startLifetime);
    visitor("_startSpeed", _startSpeed);
    visitor("_startSize", _startSize);
    visitor("_startColor", _startColor);
    visitor("_startColorChoices", _startColorChoices);
    visitor("_gravityModifier", _gravityModifier);
    visitor("_rateOverTime", _rateOverTime);
    visitor("_bursts", _bursts);
    visitor("_maxParticles", _maxParticles);
    visitor("_shapeAngle", _shapeAngle);
    visitor("_shapeRadius", _shapeRadius);
    visitor("_fadeOut", _fadeOut);
    visitor("_material", _material);
    if (visitor.IsReading()) {
        // Simulate needs a positive duration: with 0 its steps would be 0 long and its loop would
        // not end. The negated comparison catches NaN as well.
        if (!(_duration >= kMinimumDuration)) {
            Log::Error("A particle system's duration of {} s is too short; it lasts {} s", _duration,
                       kMinimumDuration);
            _duration = kMinimumDuration;
        }
        if (_maxParticles < 0) {
            Log::Error("A particle system cannot hold {} particles; it holds none", _maxParticles);
            _maxParticles = 0;
        }
    }
}

void ParticleSystem::SetDuration(float seconds) {
    _duration = std::max(seconds, kMinimumDuration);
}

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(count, 0);
    // Cuts from the end of the pool, which need not hold the newest particles, because Simulate
    // fills gaps with the last one.
    if (_particles.size() > static_cast<size_t>(_maxParticles)) {
        _particles.resize(static_cast<size_t>(_maxParticles));
    }
    _particles.reserve(static_cast<size_t>(_maxParticles));
}

void ParticleSystem::Awake() {
    _particles.reserve(static_cast<size_t>(_maxParticles));
    // Each system draws its own sequence; the instance id keeps copies of one template apart.
    _random = static_cast<std::uint32_t>(InstanceId() * 2654435761u) | 1u;
}

void ParticleSystem::OnEnable() {
    _enabledIndex = static_cast<int>(EnabledList().size());
    EnabledList().push_back(this);
    if (_playOnAwake) {
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    auto& list = EnabledList();
    // Fills the gap with the last entry instead of shifting: disabling A in [A, B, C] leaves [C,
    // B], with C's index now 0. When this system is itself the last, it gets its own index back,
    // so the reset to -1 must come afterwards.
    ParticleSystem* last = list.back();
    list[static_cast<size_t>(_enabledIndex)] = last;
    last->_enabledIndex = _enabledIndex;
    list.pop_back();
    _enabledIndex = -1;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// An action must not call back into this with children, since that would refill the scratch list
// while the loop walks it. The filter skips systems on inactive objects, but lets this one through
// whatever its object's state.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    // Play, Stop and Clear call no game code, so one scratch list serves every call (one list for
    // all three: a list of each would grow again the first time each is called).
    std::vector<ParticleSystem*>& systems = ScratchSystems();
    systems.clear();
    GetGameObject().GetComponentsInChildren(systems, true);
    for (ParticleSystem* system : systems) {
        if (system == this || system->GetGameObject().ActiveInHierarchy()) {
            action(*system);
        }
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        // A one-shot whose last particles still fly counts as playing, so Play does nothing until
        // they die. After Stop it restarts at once and keeps the particles already out.
        if (system._playing) {
            return;
        }
        system._playing = true;
        system._emitting = true;
        system._cycleTime = 0.0f;
        system._rateRemainder = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        system._playing = false;
        system._emitting = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system._particles.clear(); });
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    Color color = particle.StartColor;
    // A particle aged 0.5 s of a 2 s life keeps 0.75 of its alpha. The lifetime test avoids
    // dividing by zero.
    if (_fadeOut && particle.Lifetime > 0.0f) {
        color.a *= std::clamp(1.0f - particle.Age / particle.Lifetime, 0.0f, 1.0f);
    }
    return color;
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and plenty for where a spark flies.
    _random ^= _random << 13;
    // A state of 0 would stay 0 through these shifts; the lowest bit set in Awake rules that out.
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to, but not including, 1.
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::vec3 up = transform.Up();
    const glm::vec3 right = transform.Right();
    const glm::vec3 forward = transform.Forward();
    const float maxAngle = glm::radians(std::clamp(_shapeAngle, 0.0f, 180.0f));
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    // A full pool drops the rest of the count rather than owing it, and a negative count emits
    // nothing.
    for (int i = 0; i < count && _particles.size() < static_cast<size_t>(_maxParticles); ++i) {
        // A direction in the cone, even over its cap: cos(angle) uniform in [cos(max), 1].
        const float cosAngle = 1.0f - Random01() * (1.0f - std::cos(maxAngle));
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float around = twoPi * Random01();
        const glm::vec3 direction =
            up * cosAngle + (right * std::cos(around) + forward * std::sin(around)) * sinAngle;
        Particle particle;
        // The cube root spreads the distances evenly over volume, not radius: a draw of 0.125
        // lands at half the radius, within which lies an eighth of the volume.
        particle.Position = origin + direction * (_shapeRadius * std::cbrt(Random01()));
        particle.Velocity = direction * _startSpeed;
        // With four choices a draw of 0.6 gives 2.4, so index 2; the min keeps the index inside
        // the list.
        particle.StartColor =
            _startColorChoices.empty()
                ? _startColor
                : _startColorChoices[std::min(
                      static_cast<size_t>(Random01() * static_cast<float>(_startColorChoices.size())),
                      _startColorChoices.size() - 1)];
        particle.Size = _startSize;
        particle.Lifetime = _startLifetime;
        _particles.push_back(particle);
    }
}

void ParticleSystem::EmitBursts(float from, float to, bool includeEnd) {
    for (const Burst& burst : _bursts) {
        if (burst.Time >= from && (burst.Time < to || (includeEnd && burst.Time <= to))) {
            Emit(burst.Count);
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    // Emit what this step owes first.
    float remaining = deltaTime;
    // Splits a long step at cycle ends: 0.3 s, begun 0.9 s into a looping 1 s cycle, runs 0.1 s to
    // the end and 0.2 s into the next.
    while (_emitting && remaining > 0.0f) {
        const float step = std::min(remaining, _duration - _cycleTime);
        const float from = _cycleTime;
        _cycleTime += step;
        remaining -= step;
        const bool cycleEnds = _cycleTime >= _duration;
        EmitBursts(from, _cycleTime, cycleEnds);
        // Carries the fraction over, so that low rates still emit at short steps: 10 per second
        // over 0.25 s owes 2.5, emits 2 and keeps 0.5.
        _rateRemainder += std::max(_rateOverTime, 0.0f) * step;
        const int owed = static_cast<int>(_rateRemainder);
        _rateRemainder -= static_cast<float>(owed);
        Emit(owed);
        if (cycleEnds) {
            if (_looping) {
                _cycleTime = 0.0f;
            } else {
                _emitting = false;
            }
        }
    }
    // Then age and move everything out; particles born in this step count as born at its start.
    const glm::vec3 fall(0.0f, -kGravity * _gravityModifier * deltaTime, 0.0f);
    for (size_t i = 0; i < _particles.size();) {
        Particle& particle = _particles[i];
        particle.Age += deltaTime;
        if (particle.Age >= particle.Lifetime) {
            // Order does not matter here, so the last particle fills the gap. The index stays put,
            // because the particle moved in has yet to be aged.
            particle = _particles.back();
            _particles.pop_back();
            continue;
        }
        particle.Velocity += fall;
        particle.Position += particle.Velocity * deltaTime;
        ++i;
    }

    // A looping system keeps emitting and so does not end here.
    if (_playing && !_emitting && _particles.empty()) {
        _playing = false;
    }
}

}  // namespace Engine
