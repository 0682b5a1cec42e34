#pragma once

#include <cstdint>

#include "engine/Core/Ref.h"
#include "engine/UI/RectTransform.h"
#include "game/UI/ResourceBubbles/BubbleTypes.h"

namespace Game::UI::ResourceBubbles {

// One kind of bubble burst, authored on the container: where its bubbles fly and how many it shows.
struct ResourceBubbleSetup {
    BubbleTypes Type = BubbleTypes::Soft;
    // The rectangle the bubbles fly to (its pivot); the game may point it at a screen's widget.
    Engine::Ref<Engine::RectTransform> Target;
    // The amount one bubble stands for.
    std::int32_t Conversion = 1;
    // The most bubbles one burst shows.
    std::int32_t Max = 10;

    template <class V>
    void Fields(V& v) {
        v("Type", Type);
        v("Target", Target);
        v("Conversion", Conversion);
        v("Max", Max);
    }
};

}  // namespace Game::UI::ResourceBubbles
