/*
 * Translates happenings raised on the application event bus into named analytics events and passes
 * both on to the adapters. Start subscribes OnAction and fills the adapter list. From then on
 * OnAction picks a builder by event value, the builder lays the arguments out as keys and values,
 * and SendEvent logs the result and hands it to the adapters. The raw happening follows through
 * CustomEventProcess, unless OnAction stopped at arguments that do not fit. The subscription token
 * ties the model to the bus until the destructor gives it back.
 */
#include "game/Analytics/AnalyticsModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <type_traits>
#include <variant>

#include "engine/Core/Log.h"
#include "game/Ad/AdType.h"
#include "game/Analytics/AdjustWrapper.h"
#include "game/Analytics/GameAnalyticsWrapper.h"
#include "game/Enums/GameEvents.h"

namespace Game::Analytics {

using Korvel::Tools::AppEventArg;
using Korvel::Tools::AppEventsProvider;
using Korvel::Tools::EnumValue;

namespace {

// The text form of an argument: an int's decimal digits, a text as it is, an enum value's name.
std::string TextOf(const AppEventArg& arg) {
    if (const auto* number = std::get_if<std::int32_t>(&arg)) {
        return std::to_string(*number);
    }
    if (const auto* text = std::get_if<std::string>(&arg)) {
        return *text;
    }
    // std::get throws std::bad_variant_access when the argument holds another kind, so a kind
    // added to AppEventArg needs its own branch above.
    return std::get<EnumValue>(arg).ToString();
}

// The first argument that is an advert type, or none.
const EnumValue* AdTypeIn(std::span<const AppEventArg> parameters) {
    for (const AppEventArg& arg : parameters) {
        // The search goes by type and not by position, because VideoAdError carries the advert
        // type third and VideoAdShowed carries it first. The pointer returned leads into the
        // caller's arguments and lives no longer than they do.
        if (const auto* value = std::get_if<EnumValue>(&arg); value != nullptr && value->Is<Ad::AdType>()) {
            return value;
        }
    }
    return nullptr;
}

// Serves the log line of SendEvent. Texts are put in quotes, so the text "5" can be told from the
// number 5; a bool prints as true or false.
std::string TextOf(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return fmt::format("\"{}\"", v);
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

void ReportBadArguments(const EnumValue& eventType, std::string_view needs) {
    Engine::Log::Error("{} was raised without {}; no analytics event is sent for it", eventType.ToString(),
                       needs);
}

}  // namespace

AnalyticsModel::AnalyticsModel() = default;

AnalyticsModel::~AnalyticsModel() {
    // The bus outlives the model (a new game in the same run); it must not call a model that is gone.
    AppEventsProvider::Action.Unsubscribe(_actionToken);
}

Korvel::Model::BaseModel& AnalyticsModel::Start() {
    _actionToken = AppEventsProvider::Action.Subscribe(this, &AnalyticsModel::OnAction);
    _analyticsWrappers.clear();
    _analyticsWrappers.push_back(std::make_unique<GameAnalyticsWrapper>());
    _analyticsWrappers.push_back(std::make_unique<AdjustWrapper>());
    for (const auto& wrapper : _analyticsWrappers) {
        wrapper->Init();
    }
    return *this;
}

void AnalyticsModel::OnAction(EnumValue eventType, std::span<const AppEventArg> parameters) {
    // As is asked only after Is has confirmed the enum type. Values of other enum types get no
    // named event and go straight to the loop at the end.
    if (eventType.Is<GameEvents>()) {
        bool fits = true;
        switch (eventType.As<GameEvents>()) {
            case GameEvents::PlayTime:
                // A play time without its number is quietly not reported; the adapters still hear it.
                SendPlayTime(parameters);
                break;
            case GameEvents::Timer:
                fits = SendTimer(parameters);
                break;
            case GameEvents::Timer24:
                fits = SendTimer24(parameters);
                break;
            case GameEvents::VideoAdError:
            case GameEvents::VideoAdStarted:
            case GameEvents::VideoAdShowed: {
                const EnumValue* adType = AdTypeIn(parameters);
                if (adType == nullptr) {
                    ReportBadArguments(eventType, "an advert type");
                    return;
                }
                const GameEvents event = eventType.As<GameEvents>();
                SendVideoAdEvent(event == GameEvents::VideoAdError     ? "video_ads_available"
                                 : event == GameEvents::VideoAdStarted ? "video_ads_started"
                                                                       : "video_ads_watch",
                                 *adType);
                break;
            }
            case GameEvents::Rate_us:
                fits = SendRateGame(parameters);
                break;
            default:
                break;
        }
        // A builder that returned false has logged the reason itself, so nothing more is reported
        // here.
        if (!fits) {
            return;
        }
    }
    // Runs after the named event, so for a Timer each adapter gets SendEvent first and the
    // untouched arguments second.
    for (const auto& wrapper : _analyticsWrappers) {
        wrapper->CustomEventProcess(eventType, parameters);
    }
}

void AnalyticsModel::SendEvent(const std::string& eventName, std::span<const AnalyticsParam> parameters) {
    fmt::memory_buffer line;
    fmt::format_to(std::back_inserter(line), "Analytics event \"{}\"", eventName);
    for (const AnalyticsParam& parameter : parameters) {
        fmt::format_to(std::back_inserter(line), " \"{}\"={}", parameter.Key, TextOf(parameter.Value));
    }
    // The buffer has no terminating zero, hence the view with an explicit size. Passing the line
    // as an argument of "{}" keeps braces in a parameter's text from being read as format fields.
    Engine::Log::Debug("{}", std::string_view(line.data(), line.size()));
    for (const auto& wrapper : _analyticsWrappers) {
        wrapper->SendEvent(eventName, parameters);
    }
}

std::string AnalyticsModel::GetEventName(EnumValue eventType) {
    return fmt::format("{}", eventType.ToString());
}

bool AnalyticsModel::SendPlayTime(std::span<const AppEventArg> parameters) {
    // The emptiness test comes first because indexing an empty span is undefined; a first argument
    // of another kind gives null too.
    const auto* time = parameters.empty() ? nullptr : std::get_if<std::int32_t>(&parameters[0]);
    if (time == nullptr) {
        return false;
    }
    // The number stays an int here, so 12 is logged as "time"=12, while SendTimer sends texts and
    // logs "time"="12".
    const AnalyticsParam args[] = {{"firstSession", _isFirstSession}, {"time", *time}};
    SendEvent(GetEventName(GameEvents::PlayTime), args);
    return true;
}

bool AnalyticsModel::SendTimer(std::span<const AppEventArg> parameters) {
    // Just the count is checked: TextOf turns either argument into text, and arguments past the
    // second are ignored.
    if (parameters.size() < 2) {
        ReportBadArguments(GameEvents::Timer, "the minutes played and the session number");
        return false;
    }
    const AnalyticsParam args[] = {{"time", TextOf(parameters[0])}, {"session", TextOf(parameters[1])}};
    SendEvent(GetEventName(GameEvents::Timer), args);
    return true;
}

bool AnalyticsModel::SendTimer24(std::span<const AppEventArg> parameters) {
    if (parameters.size() < 3) {
        ReportBadArguments(GameEvents::Timer24, "the days, the minutes played and the session number");
        return false;
    }
    const AnalyticsParam args[] = {{"24h_count ", TextOf(parameters[0])},
                                   {"24h_time", TextOf(parameters[1])},
                                   {"24h_sessions ", TextOf(parameters[2])}};
    SendEvent(GetEventName(GameEvents::Timer24), args);
    return true;
}

bool AnalyticsModel::SendRateGame(std::span<const AppEventArg> parameters) {
    if (parameters.empty()) {
        ReportBadArguments(GameEvents::Rate_us, "the stars");
        return false;
    }
    std::string stars = TextOf(parameters[0]);
    // std::tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char. Digits pass unchanged.
    std::transform(stars.begin(), stars.end(), stars.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const AnalyticsParam args[] = {{"Stars", std::move(stars)}};
    SendEvent("RateGame", args);
    return true;
}

void AnalyticsModel::SendVideoAdEvent(const std::string& eventName, const EnumValue& adType) {
    // std::string is spelled out so that the value, whose variant also has a bool, plainly holds
    // text.
    const AnalyticsParam args[] = {{"ad_type", std::string("rewarded")},
                                   {"placement", adType.ToString()},
                                   {"result", true},
                                   {"connection", true}};
    SendEvent(eventName, args);
}

}  // namespace Game::Analytics
