#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources/Asset.h"
#include "engine/Tween/AnimationCurve.h"

namespace Engine {

class Transform;

// Keyframed movement of an object and its children: for each animated transform (found by its path
// of child names below the animated object, "" for the object itself) and property (local position,
// local rotation as Euler angles in degrees, or local scale), one curve per axis over time in
// seconds. An axis whose curve has no keys is left as it is. The values are the transform's own, not
// offsets: a clip that shakes a house moves the house's body (a child), so the house keeps its place
// on the map.
//
// Authored as assets (assets/Animations/*.json, "$type": "AnimationClip"); the clip's name is its
// file name.
class AnimationClip final : public Asset {
  public:
    enum class WrapMode : int32_t { Once = 0, Loop = 1 };
    enum class Property : int32_t { LocalPosition = 0, LocalRotation = 1, LocalScale = 2 };

    struct CurveBinding {
        std::string Path;
        AnimationClip::Property Target = AnimationClip::Property::LocalPosition;
        AnimationCurve X;
        AnimationCurve Y;
        AnimationCurve Z;

        template <class V>
        void Fields(V& v) {
            v("Path", Path);
            v("Property", Target);
            v("X", X);
            v("Y", Y);
            v("Z", Z);
        }
    };

    AnimationClip() = default;
    std::string_view TypeName() const override { return "AnimationClip"; }
    // "_wrapMode", "_curves".
    void Fields(FieldVisitor& visitor) override;
    // Curves with an unknown property are dropped, with one error each.
    void OnAfterDeserialize() override;

    WrapMode GetWrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }
    const std::vector<CurveBinding>& Curves() const { return _curves; }
    void AddCurve(CurveBinding binding);

    // Seconds: the time of the last key of any curve.
    float Length() const { return _length; }

    // Writes the clip's values at `time` into `target`, the transform bound to `binding`.
    static void Apply(const CurveBinding& binding, float time, Transform& target);

  private:
    void RecalculateLength();

    WrapMode _wrapMode = WrapMode::Once;
    std::vector<CurveBinding> _curves;
    float _length = 0.0f;
};

}  // namespace Engine
