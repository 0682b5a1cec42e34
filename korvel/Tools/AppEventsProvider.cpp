#include "korvel/Tools/AppEventsProvider.h"

namespace Korvel::Tools {
namespace {

AppEvent& MutableLastEvent() {
    static AppEvent lastEvent;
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
