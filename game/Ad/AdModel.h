#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "game/Ad/AdType.h"
#include "game/Ad/AdWatchType.h"
#include "game/Ad/AdWrapper.h"
#include "korvel/Model/BaseModel.h"

namespace Game::Ad {

// The game's one way to show a rewarded video. The first advert network of its list is asked; with
// none (this build) every video counts as available and as watched at once.
//
// Outcomes: Watched and Clicked give the subscribers true and raise VideoAdShowed [advert type];
// Canceled gives false; ErrorLoaded and ErrorDisplay give false and raise VideoAdError ["Load" or
// "Display", the network's code, advert type]. Subscribers are told once: the list is emptied after
// every outcome. An outcome outside the enum is ignored. A video that is not available is not
// shown: the player reads "ads_ended" on the screens installed as AdMessages.
class AdModel final : public Korvel::Model::BaseModel {
  public:
    // True when the reward was earned.
    Engine::Event<bool> AdEvent;

    void ShowAd(AdType type);
    bool RewardVideoAvailable();
    // The outcome of the video in progress (a network's answer).
    void AdModelOnRewardedVideoShowed(AdWatchType type, std::int32_t code);

    // Appends a network to the list and starts it; only the first one of the list is asked.
    void AddWrapper(std::unique_ptr<AdWrapper> wrapper);
    AdType CurrentAdType() const { return _adType; }

  private:
    void ShowRewardedVideo();

    std::vector<std::unique_ptr<AdWrapper>> _adsWrappers;
    AdType _adType = AdType::None;
};

}  // namespace Game::Ad
