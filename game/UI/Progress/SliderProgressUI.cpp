/*
 * Draws the bound progress's share on a slider and, where there is a label, as a percentage; a
 * missing slider or label is skipped.
 */
#include "game/UI/Progress/SliderProgressUI.h"

#include <fmt/format.h>

#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Slider.h"
#include "engine/UI/TextLabel.h"
#include "game/Model/Numbers/Progress.h"

namespace Game::UI::Progress {

void SliderProgressUI::Fields(Engine::FieldVisitor& visitor) {
    ProgressItemUI::Fields(visitor);
    visitor("_slider", _slider);
    visitor("_text", _text);
}

void SliderProgressUI::Redraw() {
    // Stays a double for the label's percentage and is narrowed to float only for the slider.
    // Nothing bound counts as 0.
    const double value = Progress() != nullptr ? Progress()->ProgressValue() : 0.0;
    if (Engine::Slider* slider = _slider.Get()) {
        slider->SetValue(static_cast<float>(value));
    }
    if (Engine::TextLabel* text = _text.Get()) {
        // The percentage in its shortest exact form: a third shows as 33.333333333333336%.
        text->SetText(Progress() != nullptr ? fmt::format("{}%", value * 100.0) : std::string());
    }
}

}  // namespace Game::UI::Progress
