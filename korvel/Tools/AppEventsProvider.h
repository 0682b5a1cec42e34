#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/Core/Event.h"
#include "korvel/Tools/EnumValue.h"

namespace Korvel::Tools {

// One argument of an application event: a number, a text or a value of some enum (an advert
// type, for instance).
using AppEventArg = std::variant<std::int32_t, std::string, EnumValue>;

struct AppEvent {
    EnumValue Type;
    std::vector<AppEventArg> Parameters;
};

// The application's event bus: any part raises a happening, named by a value of its own enum,
// with a list of arguments, and every listener hears it at once, in subscription order.
// Listeners check the enum of the happening (type.Is<GameEvents>()) before they read its number.
class AppEventsProvider {
  public:
    using ActionCallback = void(EnumValue type, std::span<const AppEventArg> parameters);

    // Listeners receive the raiser's own argument array; they must not keep the span.
    static Engine::Event<EnumValue, std::span<const AppEventArg>> Action;

    // The most recently raised happening; no value and no arguments before the first one.
    static const AppEvent& LastEvent();

    static void TriggerEvent(EnumValue action, std::span<const AppEventArg> list);
    static void TriggerEvent(EnumValue action, std::initializer_list<AppEventArg> list);
};

}  // namespace Korvel::Tools
