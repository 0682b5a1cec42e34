#include "korvel/Tools/TimeAndValuesDrawer.h"

#include <fmt/format.h>

#include <iterator>

#include "korvel/Localization/Localization.h"

namespace Korvel::Tools {

namespace {

// The text of `token` in the current language, or false when the table has none (the lookup then
// gives the token back).
bool Localize(std::string_view token, std::string& text) {
    std::string localized = Localization::Localization::Localized(token);
    if (localized == token) {
        return false;
    }
    text = std::move(localized);
    return true;
}

void Append(std::string& text, std::int32_t value, const std::string& unit) {
    if (!text.empty()) {
        text += ' ';
    }
    fmt::format_to(std::back_inserter(text), "{}{}", value, unit);
}

}  // namespace

void TimeAndValuesDrawer::UpdateTokens() {
    const Localization::Language language = Localization::Localization::CurrentLanguage();
    if (language == _lastLang) {
        return;
    }
    // A unit the table has no text for keeps its letter rather than showing its token ("5dd"); the
    // language is taken as done only once all four were found, so texts loaded later still arrive.
    bool found = Localize("dd", _localizedDD);
    found = Localize("hh", _localizedHH) && found;
    found = Localize("mm", _localizedMM) && found;
    found = Localize("ss", _localizedSS) && found;
    if (found) {
        _lastLang = language;
    }
}

std::string TimeAndValuesDrawer::GetTimeStr(float timeInSeconds, int maxValuesCount, bool printZeros) {
    return GetTimeStr(TimeInfo(timeInSeconds), maxValuesCount, printZeros);
}

std::string TimeAndValuesDrawer::GetTimeStr(const TimeInfo& time, int maxValuesCount, bool printZeros) {
    UpdateTokens();
    std::string text;
    int count = 0;
    if (time.Days() != 0) {
        Append(text, time.Days(), _localizedDD);
        count = 1;
        if (maxValuesCount == 1) {
            return text;
        }
    }
    if (time.Hours() != 0 || (time.Days() >= 1 && printZeros)) {
        Append(text, time.Hours(), _localizedHH);
        if (++count == maxValuesCount) {
            return text;
        }
    }
    if (time.Minutes() != 0 || (time.Days() + time.Hours() >= 1 && printZeros)) {
        Append(text, time.Minutes(), _localizedMM);
        if (++count == maxValuesCount) {
            return text;
        }
    }
    if (time.Seconds() != 0 || (printZeros && time.Days() + time.Hours() + time.Minutes() > 0) ||
        text.empty()) {
        Append(text, time.Seconds(), _localizedSS);
    }
    return text;
}

void TimeAndValuesDrawer::Reset() {
    _lastLang = Localization::Language::None;
    _localizedDD = "d";
    _localizedHH = "h";
    _localizedMM = "m";
    _localizedSS = "s";
}

}  // namespace Korvel::Tools
