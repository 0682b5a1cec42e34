/*
 * Computes a safe area in screen pixels, either by asking the platform or by scaling a phone's
 * stored fractions to the current screen. The requested device picks a table, the screen's
 * orientation picks one of its two rectangles, and the screen's size turns that rectangle into
 * pixels.
 */
#include "korvel/SafeArea/SafeAreaData.h"

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"

namespace Korvel::SafeArea {

Engine::Rect SafeAreaData::Get(DeviceType sim) {
    const Table* table = nullptr;
    switch (sim) {
        case DeviceType::None:
            if (Engine::Screen::Height() != 2244) {
                return Engine::Screen::SafeArea();
            }
            table = &_huaweiP20;
            break;
        case DeviceType::iPhoneX:
            table = &_iPhoneX;
            break;
        case DeviceType::iPhoneXsMax:
            table = &_iPhoneXsMax;
            break;
        case DeviceType::Pixel3XL_LSL:
            table = &_pixel3XlLsl;
            break;
        case DeviceType::Pixel3XL_LSR:
            table = &_pixel3XlLsr;
            break;
        case DeviceType::XiaomiMi8Se:
            table = &_xiaomiMi8Se;
            break;
        case DeviceType::HuaweiP20:
            table = &_huaweiP20;
            break;
    }
    // The switch has no default, so a number that matches no case arrives here with no table.
    if (table == nullptr) {
        Engine::Log::Error("SafeAreaData.Get: sim {} is out of range; the platform's safe area is used",
                           static_cast<int32_t>(sim));
        return Engine::Screen::SafeArea();
    }
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    const Engine::Rect& area = width < height ? table->Portrait : table->Landscape;
    // On a 1125 by 2436 screen the iPhone X portrait entry gives y = 0.04187192 * 2436, about 102,
    // and a height of about 2202.
    return {area.X * width, area.Y * height, area.Width * width, area.Height * height};
}

}  // namespace Korvel::SafeArea
