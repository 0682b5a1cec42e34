/*
 * Stores keyframed curves and writes their values into transforms. Loaded data passes through
 * Fields and then OnAfterDeserialize, which replaces or drops values outside the enums and works
 * out the length; curves added in code refresh the length as they arrive. Apply keeps no state of
 * its own, so the caller supplies the time.
 */
#include "engine/Render/AnimationClip.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Scene/Transform.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

void AnimationClip::Fields(FieldVisitor& visitor) {
    Asset::Fields(visitor);
    visitor("_wrapMode", _wrapMode);
    visitor("_curves", _curves);
}

void AnimationClip::OnAfterDeserialize() {
    // The enum is a plain int32_t underneath and can hold a number with no enumerator, such as 2.
    if (_wrapMode != WrapMode::Once && _wrapMode != WrapMode::Loop) {
        Log::Error("Animation clip '{}': wrap mode {} is not 0 (once) or 1 (loop); it plays once", Path(),
                   static_cast<int32_t>(_wrapMode));
        _wrapMode = WrapMode::Once;
    }
    std::erase_if(_curves, [this](const CurveBinding& binding) {
        const auto property = static_cast<int32_t>(binding.Target);
        const bool known = property >= 0 && property <= static_cast<int32_t>(Property::LocalScale);
        if (!known) {
            Log::Error(
                "Animation clip '{}': curve '{}' animates property {}, which is not 0 (position), 1 "
                "(rotation) or 2 (scale); the curve is dropped",
                Path(), binding.Path, property);
        }
        return !known;
    });
    // Comes after the dropping, so a discarded curve cannot lengthen the clip.
    RecalculateLength();
}

void AnimationClip::AddCurve(CurveBinding binding) {
    _curves.push_back(std::move(binding));
    RecalculateLength();
}

void AnimationClip::RecalculateLength() {
    _length = 0.0f;
    for (const CurveBinding& binding : _curves) {
        // Takes each curve's last key as its latest, which needs keys in time order. Last keys at
        // 0.4, 1.5 and 0.9 give 1.5; no keys at all give 0.
        for (const AnimationCurve* curve : {&binding.X, &binding.Y, &binding.Z}) {
            if (!curve->Keys().empty()) {
                _length = std::max(_length, curve->Keys().back().Time);
            }
        }
    }
}

void AnimationClip::Apply(const CurveBinding& binding, float time, Transform& target) {
    // Starts from the transform's present value because the setters take all three axes: an axis
    // without keys is written back as it was. The binding's property must be a known one, since
    // both switches depend on it.
    glm::vec3 value;
    switch (binding.Target) {
        case Property::LocalPosition:
            value = target.LocalPosition();
            break;
        case Property::LocalRotation:
            value = target.LocalEulerAngles();
            break;
        case Property::LocalScale:
            value = target.LocalScale();
            break;
    }
    const AnimationCurve* curves[3] = {&binding.X, &binding.Y, &binding.Z};
    for (int axis = 0; axis < 3; ++axis) {
        if (!curves[axis]->Keys().empty()) {
            value[axis] = curves[axis]->Evaluate(time);
        }
    }
    switch (binding.Target) {
        case Property::LocalPosition:
            target.SetLocalPosition(value);
            break;
        case Property::LocalRotation:
            target.SetLocalEulerAngles(value);
            break;
        case Property::LocalScale:
            target.SetLocalScale(value);
            break;
    }
}

}  // namespace Engine
