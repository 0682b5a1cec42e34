/*
 * Works out the store address and the attribution token anew at each call, trying the sources in
 * order. Both getters hand Resolve a pointer to their field in the settings asset, or null when
 * there is no instance, together with the check the value must pass. Nothing is cached, so a
 * changed setting counts from the next call.
 */
#include "game/ServiceSettings.h"

#include <cstdlib>

#include "engine/Core/Log.h"
#include "engine/Serialization/FieldVisitor.h"

namespace Game {
namespace {

constexpr std::size_t kMaximumUrlLength = 2048;
constexpr std::size_t kAppTokenLength = 12;

using Check = bool (*)(std::string_view);

// The environment's value, else the asset's, else the default: the first that passes the check.
std::string Resolve(const char* variable, const std::string* assetValue, std::string_view field,
                    std::string_view defaultValue, Check check, std::string_view expected) {
    // An empty variable counts as unset and is passed over without an error. An empty asset value
    // is different: it fails both checks below and is logged.
    if (const char* fromEnvironment = std::getenv(variable);
        fromEnvironment != nullptr && *fromEnvironment != 0) {
        if (check(fromEnvironment)) {
            return fromEnvironment;
        }
        Engine::Log::Error(
            "The environment variable {} is not {}; it is ignored and {} from ServiceSettings "
            "(or its default) is used",
            variable, expected, field);
    }
    if (assetValue != nullptr) {
        if (check(*assetValue)) {
            return *assetValue;
        }
        Engine::Log::Error("The settings asset ServiceSettings: {} is not {}; the default {} is used", field,
                           expected, defaultValue);
    }
    // The default is returned unchecked, so a new one has to satisfy the field's check by itself.
    return std::string(defaultValue);
}

}  // namespace

// The getters repeat these names as text for the error messages, so renaming a field means
// changing both places.
void ServiceSettings::Fields(Engine::FieldVisitor& visitor) {
    visitor("_storeUrl", _storeUrl);
    visitor("_attributionAppToken", _attributionAppToken);
}

std::string ServiceSettings::StoreUrl() {
    const ServiceSettings* settings = Instance();
    return Resolve(STORE_URL_VARIABLE, settings != nullptr ? &settings->_storeUrl : nullptr, "_storeUrl",
                   DEFAULT_STORE_URL, &IsValidStoreUrl, "an https:// address of printable characters");
}

std::string ServiceSettings::AttributionAppToken() {
    const ServiceSettings* settings = Instance();
    return Resolve(ATTRIBUTION_APP_TOKEN_VARIABLE,
                   settings != nullptr ? &settings->_attributionAppToken : nullptr, "_attributionAppToken",
                   DEFAULT_ATTRIBUTION_APP_TOKEN, &IsValidAttributionAppToken,
                   "12 lowercase letters and digits");
}

bool ServiceSettings::IsValidStoreUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > kMaximumUrlLength || !url.starts_with(scheme)) {
        return false;
    }
    for (const char c : url) {
        // As unsigned char, bytes of 0x80 and above fall under the 0x7f test, so a non-ASCII
        // letter has to be percent-encoded.
        const auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
            c == '`') {
            return false;
        }
    }
    return true;
}

bool ServiceSettings::IsValidAttributionAppToken(std::string_view token) {
    if (token.size() != kAppTokenLength) {
        return false;
    }
    for (const char c : token) {
        // Explicit ranges keep the result independent of the locale.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

}  // namespace Game
