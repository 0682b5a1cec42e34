/*
 * Measures a label's text and sizes a target rectangle to fit it. Two paths lead to UpdateSize:
 * SetText refits at once, while OnEnable only raises a flag that the next LateUpdate consumes, so
 * several enables before that step cost one refit. On the SetText path the label is laid out both
 * before and after the fit.
 */
#include "korvel/UI/TextAutoSize.h"

#include <cmath>
#include <utility>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"

namespace Korvel::UI {

namespace {

// Rounds up to a multiple of two: 31.2 gives 32, 32 stays 32, and 32.1 gives 34.
float ToEven(float value) {
    return 2.0f * std::ceil(value / 2.0f);
}

// Each bound counts only when it is positive: with min 40 and max 0, a value of 25 becomes 40 and
// 900 stays 900.
float Limit(float value, float min, float max) {
    if (max > 0.0f && value > max) {
        return max;
    }
    if (min > 0.0f && value < min) {
        return min;
    }
    return value;
}

}  // namespace

void TextAutoSize::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_text", _text);
    visitor("_targetRect", _targetRect);
    visitor("_offset", _offset);
    visitor("_minSize", _minSize);
    visitor("_maxSize", _maxSize);
    visitor("_renderQueue", _renderQueue);
}

void TextAutoSize::Start() {
    if (_renderQueue != 0) {
        Engine::Log::Warning(
            "TextAutoSize on '{}' asks for render queue {}, which a canvas does not have: its "
            "label draws in hierarchy order, so place the label there instead",
            GetGameObject().Name(), _renderQueue);
    }
}

std::string TextAutoSize::Text() const {
    return _text ? _text->Text() : std::string();
}

void TextAutoSize::SetText(std::string text) {
    Engine::TextLabel* label = _text.Get();
    if (label == nullptr) {
        return;
    }
    label->SetText(std::move(text));
    label->Rebuild();
    UpdateSize();
    // The target may be the label's own parent: lay the text out again in its new rectangle.
    label->Rebuild();
}

void TextAutoSize::UpdateSize() {
    Engine::TextLabel* label = _text.Get();
    Engine::RectTransform* target = _targetRect.Get();
    if (label == nullptr || target == nullptr) {
        return;
    }
    // A largest width makes the text wrap there; an axis without a largest size is left free.
    const float wrapWidth = _maxSize.x > 0.0f ? _maxSize.x : Engine::TextLayout::kNoWrap;
    const glm::vec2 measured = label->GetPreferredValues(wrapWidth);
    float width = ToEven(measured.x);
    const float height = ToEven(measured.y);
    const Engine::RectTransform* labelRect = label->GetRectTransform();
    // The right-hand offset of an inset label is negative, hence the absolute values: offsets of
    // 12 and -8 around text 101.3 wide give 102 + 20 = 122. The height takes its margin from
    // _offset alone.
    if (labelRect != nullptr && labelRect->Parent() == target) {
        // The label is inset in the plate: the plate is wider by the insets.
        width += std::abs(labelRect->OffsetMin().x) + std::abs(labelRect->OffsetMax().x);
    }
    // The limits apply last, after rounding and offset: a width of 110 with an offset of 20 and a
    // largest width of 120 ends at 120.
    target->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                      Limit(width + _offset.x, _minSize.x, _maxSize.x));
    target->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical,
                                      Limit(height + _offset.y, _minSize.y, _maxSize.y));
}

void TextAutoSize::OnEnable() {
    _isEnable = true;
}

void TextAutoSize::LateUpdate() {
    if (_isEnable) {
        UpdateSize();
        _isEnable = false;
    }
}

}  // namespace Korvel::UI
