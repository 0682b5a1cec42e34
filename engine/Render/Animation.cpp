/*
 * Plays one clip at a time by writing its curves into transforms. Begin looks up one target per
 * curve, and Update then advances the time and has Sample apply each curve to the target of the
 * same index. Both Play overloads and the automatic start in Awake go through Begin, so the clip,
 * its time and its target list change together.
 */
#include "engine/Render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

void Animation::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor("_clip", _clip);
    visitor("_clips", _clips);
    visitor("_playAutomatically", _playAutomatically);
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    if (AnimationClip* clip = _clip.Get(); clip != nullptr && clip->Name() == name) {
        return clip;
    }
    // The default clip was tried first, so it wins over a listed clip of the same name; within the
    // list the earliest match wins.
    for (const Ref<AnimationClip>& ref : _clips) {
        if (AnimationClip* clip = ref.Get(); clip != nullptr && clip->Name() == name) {
            return clip;
        }
    }
    return nullptr;
}

void Animation::Awake() {
    // Room for the largest clip's targets, so starting a clip in the middle of play allocates nothing.
    std::size_t most = _clip ? _clip->Curves().size() : 0;
    for (const Ref<AnimationClip>& ref : _clips) {
        if (const AnimationClip* clip = ref.Get()) {
            most = std::max(most, clip->Curves().size());
        }
    }
    // Clips added after waking are not counted here; a larger one grows the list when it begins.
    _targets.reserve(most);
    if (_playAutomatically && _clip) {
        Begin(*_clip);
    }
}

bool Animation::Play() {
    if (!_clip) {
        Log::Write(LogLevel::Error, "The animation has no default clip to play", &GetGameObject());
        return false;
    }
    Begin(*_clip);
    return true;
}

bool Animation::Play(std::string_view name) {
    AnimationClip* clip = GetClip(name);
    if (clip == nullptr) {
        Log::Write(LogLevel::Error, fmt::format("The animation has no clip named '{}' to play", name),
                   &GetGameObject());
        return false;
    }
    Begin(*clip);
    return true;
}

void Animation::Stop() {
    _playing.Reset();
    _time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationClip* clip = _playing.Get();
    return clip != nullptr && clip->Name() == name;
}

void Animation::Begin(AnimationClip& clip) {
    if (_playing == &clip) {
        return;
    }
    _playing = &clip;
    _time = 0.0f;
    // Clearing keeps the capacity reserved in Awake.
    _targets.clear();
    const Transform& root = GetTransform();
    for (const AnimationClip::CurveBinding& binding : clip.Curves()) {
        Transform* target = binding.Path.empty() ? &GetTransform() : root.Find(binding.Path);
        if (target == nullptr) {
            Log::Write(
                LogLevel::Warning,
                fmt::format("Animation clip '{}' names '{}', which is not below this object; that curve "
                            "is skipped",
                            clip.Name(), binding.Path),
                &GetGameObject());
        }
        // A missing target is stored too, because Sample pairs curves and targets by index.
        _targets.emplace_back(target);
    }
}

void Animation::Sample(const AnimationClip& clip, float time) {
    const auto& curves = clip.Curves();
    // The second bound covers curves added to the clip after Begin, which have no target yet.
    for (size_t i = 0; i < curves.size() && i < _targets.size(); ++i) {
        if (Transform* target = _targets[i].Get()) {
            AnimationClip::Apply(curves[i], time, *target);
        }
    }
}

void Animation::Update() {
    AnimationClip* clip = _playing.Get();
    if (clip == nullptr) {
        return;
    }
    _time += Engine::Time::DeltaTime();
    const float length = clip->Length();
    if (clip->GetWrapMode() == AnimationClip::WrapMode::Loop && length > 0.0f) {
        // The remainder carries over: with a length of 2, a time of 2.2 becomes 0.2. A looping
        // clip of length 0 takes the branch below and ends at once.
        _time = std::fmod(_time, length);
    } else if (_time >= length) {
        // Samples exactly at the end, so a long frame cannot skip the last keys.
        Sample(*clip, length);
        Stop();
        return;
    }
    Sample(*clip, _time);
}

}  // namespace Engine
