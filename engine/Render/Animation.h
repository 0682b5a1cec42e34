#pragma once

#include <string_view>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Render/AnimationClip.h"
#include "engine/Scene/Component.h"

namespace Engine {

// Plays named animation clips on its object and the children the clips name (the shake of a house
// and of a unit). One clip plays at a time, on game time, sampled in the component's Update.
//
// Playing the clip that is playing already keeps it going from where it is (a house that gains units
// quickly keeps shaking instead of starting over at every unit); playing another clip stops the
// current one where it is. A clip that plays once ends on its last keys; a looping clip plays until
// stopped. Stop leaves the objects as they are.
class Animation final : public Component {
  public:
    Animation() = default;
    std::string_view TypeName() const override { return "Animation"; }
    // "_clip" (the default clip), "_clips", "_playAutomatically".
    void Fields(FieldVisitor& visitor) override;

    AnimationClip* Clip() const { return _clip.Get(); }
    void SetClip(AnimationClip* clip) { _clip = clip; }
    const std::vector<Ref<AnimationClip>>& Clips() const { return _clips; }
    void AddClip(AnimationClip* clip) { _clips.emplace_back(clip); }
    // The clip of that name among the default clip and the list, or nullptr.
    AnimationClip* GetClip(std::string_view name) const;

    // Plays the default clip; false (with an error) when there is none.
    bool Play();
    // False, with an error naming the clip, when there is no clip of that name.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return _playing.Get() != nullptr; }
    bool IsPlaying(std::string_view name) const;
    // Seconds into the clip playing.
    float ClipTime() const { return _time; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Begin(AnimationClip& clip);
    void Sample(const AnimationClip& clip, float time);

    Ref<AnimationClip> _clip;
    std::vector<Ref<AnimationClip>> _clips;
    bool _playAutomatically = false;  // play the default clip when the component wakes

    Ref<AnimationClip> _playing;
    float _time = 0.0f;
    std::vector<Ref<Transform>> _targets;  // per curve of the playing clip; empty where the path is not found
};

}  // namespace Engine
