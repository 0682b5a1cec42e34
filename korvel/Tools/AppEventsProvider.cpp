#include "korvel/Tools/AppEventsProvider.h"

#include <cstddef>

namespace Korvel::Tools {
namespace {

// The most arguments a game event carries (the day count, minutes and session of Timer24), with room
// to spare: the stored array never grows when a longer event follows a shorter one in play.
constexpr std::size_t kArgumentsRoom = 4;

AppEvent& MutableLastEvent() {
    static AppEvent lastEvent = [] {
        AppEvent event;
        event.Parameters.reserve(kArgumentsRoom);
        return event;
    }();
    return lastEvent;
}

}  // namespace

Engine::Event<EnumValue, std::span<const AppEventArg>> AppEventsProvider::Action;

const AppEvent& AppEventsProvider::LastEvent() {
    return MutableLastEvent();
}

void AppEventsProvider::TriggerEvent(EnumValue action, std::span<const AppEventArg> list) {
    AppEvent& last = MutableLastEvent();
    last.Type = action;
    // Reuses the stored array's room, so a steady stream of happenings stops allocating. A
    // listener may raise the last happening again with its stored arguments.
    if (list.data() != last.Parameters.data()) {
        last.Parameters.assign(list.begin(), list.end());
    }
    Action.Raise(action, list);
}

void AppEventsProvider::TriggerEvent(EnumValue action, std::initializer_list<AppEventArg> list) {
    TriggerEvent(action, std::span<const AppEventArg>(list.begin(), list.size()));
}

}  // namespace Korvel::Tools
