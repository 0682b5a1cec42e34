#pragma once

#include "engine/Platform/Rect.h"
#include "korvel/SafeArea/DeviceType.h"

namespace Korvel::SafeArea {

// The safe areas of known phones, to see on a desktop screen how the UI fits around their notches
// and rounded corners.
class SafeAreaData {
  public:
    // The simulated phone's safe area on the current screen, in pixels: its portrait area on a
    // portrait screen, its landscape area otherwise. None gives the platform's own area (except on
    // a screen 2244 pixels high, which is taken for a Huawei P20). A value outside DeviceType logs an
    // error and gives the platform's area.
    static Engine::Rect Get(DeviceType sim);

  private:
    // Fractions of the screen's width and height: x, y, width, height.
    struct Table {
        Engine::Rect Portrait;
        Engine::Rect Landscape;
    };

    static constexpr Table _iPhoneX{{0.0f, 0.04187192f, 1.0f, 0.9039409f},
                                    {0.054187194f, 0.056f, 0.89162564f, 0.944f}};
    static constexpr Table _iPhoneXR{{0.0f, 0.04187192f, 1.0f, 0.9039409f},
                                     {0.054187194f, 0.056f, 0.89162564f, 0.944f}};
    static constexpr Table _iPhoneXsMax{{0.0f, 0.03794643f, 1.0f, 0.9129464f},
                                        {0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}};
    static constexpr Table _pixel3XlLsl{{0.0f, 0.0f, 1.0f, 0.94222975f}, {0.0f, 0.0f, 0.94222975f, 1.0f}};
    static constexpr Table _pixel3XlLsr{{0.0f, 0.0f, 1.0f, 0.94222975f},
                                        {0.05777027f, 0.0f, 0.94222975f, 1.0f}};
    static constexpr Table _xiaomiMi8Se{{0.0f, 0.045454547f, 1.0f, 0.9812834f},
                                        {0.0f, 0.045454547f, 1.0f, 0.9812834f}};
    static constexpr Table _huaweiP20{{0.0f, 0.04187192f, 1.0f, 0.9236453f},
                                      {0.054187194f, 0.056f, 0.89162564f, 0.944f}};
};

}  // namespace Korvel::SafeArea
