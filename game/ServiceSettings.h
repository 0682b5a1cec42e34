#pragma once

#include <string>
#include <string_view>

#include "korvel/Tools/SingletonSettingsAsset.h"

namespace Game {

// How the game reaches the outside services: the store page the rating window opens and the
// attribution service's app token. Read from the settings asset "ServiceSettings"
// ({"_storeUrl": "https://...", "_attributionAppToken": "w8fkd2nbh0ry"}); each value may be
// overridden by an environment variable (a test build pointing at another store page, say).
//
// What the game uses is the environment's value, else the asset's, else the default; a value that is
// malformed is reported with where it came from, and the next one in that order is used.
class ServiceSettings final : public Korvel::Tools::SingletonSettingsAsset<ServiceSettings> {
  public:
    static constexpr std::string_view DEFAULT_STORE_URL =
        "https://play.google.com/store/apps/details?id=com.lamplight.game";
    // The attribution service's token: 12 lowercase letters and digits.
    static constexpr std::string_view DEFAULT_ATTRIBUTION_APP_TOKEN = "w8fkd2nbh0ry";
    static constexpr const char* STORE_URL_VARIABLE = "LAMPLIGHT_STORE_URL";
    static constexpr const char* ATTRIBUTION_APP_TOKEN_VARIABLE = "LAMPLIGHT_ATTRIBUTION_APP_TOKEN";

    std::string_view TypeName() const override { return "ServiceSettings"; }
    // "_storeUrl", "_attributionAppToken".
    void Fields(Engine::FieldVisitor& visitor) override;

    static std::string StoreUrl();
    static std::string AttributionAppToken();

    // An https address of printable characters without blanks, quotes, angle brackets or
    // backslashes, at most 2048 long: it is handed to the system to open, so it must stay one link.
    static bool IsValidStoreUrl(std::string_view url);
    static bool IsValidAttributionAppToken(std::string_view token);

  private:
    std::string _storeUrl{DEFAULT_STORE_URL};
    std::string _attributionAppToken{DEFAULT_ATTRIBUTION_APP_TOKEN};
};

}  // namespace Game
