#pragma once

#include <string_view>

#include "engine/Core/Ref.h"
#include "engine/Platform/Rect.h"
#include "korvel/UI/BaseUIBehaviour.h"

namespace Engine {
class RectTransform;
}

namespace Korvel::SafeArea {

// Keeps a panel out of the parts of the screen covered by notches and rounded corners: the sides
// chosen in the editor follow the platform's safe area by moving the panel's anchors. It applies
// the area in its first frame and again whenever the platform reports another (the phone turned,
// the window split).
class SafeArea final : public UI::BaseUIBehaviour {
  public:
    std::string_view TypeName() const override { return "SafeArea"; }
    // "_x", "_y", "_left", "_right", "_bottom", "_top".
    void Fields(Engine::FieldVisitor& visitor) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void ApplySafeArea(Engine::Rect area);

    Engine::Ref<Engine::RectTransform> _panel;
    Engine::Rect _lastSafeArea{};
    // When false, the safe area's horizontal (vertical) extent is taken as the whole screen's.
    bool _x = true;
    bool _y = true;
    // The sides of the panel that follow the safe area.
    bool _left = false;
    bool _right = false;
    bool _bottom = false;
    bool _top = false;
};

}  // namespace Korvel::SafeArea
