/*
 * Shows a rewarded video through the first advert wrapper and passes its outcome to the AdEvent
 * listeners and, except for a cancelled video, to the app's events. ShowAd stores the advert type
 * in `_adType`, which the later outcome handler reads to name the placement.
 */
#include "game/Ad/AdModel.h"

#include "engine/Core/Log.h"
#include "game/Ad/AdMessages.h"
#include "game/Enums/GameEvents.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Tools/AppEventsProvider.h"

namespace Game::Ad {

using Korvel::Tools::AppEventsProvider;

// Takes ownership. Only the front wrapper is ever asked for a video, so the first one added serves
// them all.
void AdModel::AddWrapper(std::unique_ptr<AdWrapper> wrapper) {
    wrapper->Start();
    _adsWrappers.push_back(std::move(wrapper));
}

void AdModel::ShowAd(AdType type) {
    _adType = type;
    if (!RewardVideoAvailable()) {
        if (AdMessages* messages = AdMessages::Current()) {
            messages->Show(Korvel::Localization::Localization::Localized("ads_ended"));
        } else {
            Engine::Log::Error(
                "No screens show the advert's messages; the player is not told that no video is ready");
        }
        return;
    }
    ShowRewardedVideo();
}

// No wrappers counts as available, so that ShowAd goes on to the branch that grants the reward
// without a video.
bool AdModel::RewardVideoAvailable() {
    return _adsWrappers.empty() || _adsWrappers.front()->RewardVideoAvailable();
}

void AdModel::ShowRewardedVideo() {
    if (_adsWrappers.empty()) {
        AdModelOnRewardedVideoShowed(AdWatchType::Watched, 0);
        return;
    }
    // The model must be owned by a shared_ptr; otherwise `self` is empty and every outcome is
    // dropped. The callback holds it weakly, so a pending video does not keep the model alive.
    std::weak_ptr<BaseModel> self = weak_from_this();
    _adsWrappers.front()->ShowRewardedVideo([this, self](AdWatchType outcome, std::int32_t code) {
        // A network that answers after the model is gone has no one to tell.
        if (!self.expired()) {
            AdModelOnRewardedVideoShowed(outcome, code);
        }
    });
    AppEventsProvider::TriggerEvent(GameEvents::VideoAdStarted, {_adType, 0});
}

void AdModel::AdModelOnRewardedVideoShowed(AdWatchType type, std::int32_t code) {
    switch (type) {
        case AdWatchType::Watched:
        case AdWatchType::Clicked: {
            // Copied before the listeners run, since one that calls ShowAd would change `_adType`.
            const AdType shown = _adType;
            AdEvent.Raise(true);
            // Listeners serve one outcome only and must subscribe again for the next video.
            AdEvent.Clear();
            AppEventsProvider::TriggerEvent(GameEvents::VideoAdShowed, {shown});
            _adType = AdType::None;
            break;
        }
        case AdWatchType::Canceled:
            AdEvent.Raise(false);
            AdEvent.Clear();
            break;
        case AdWatchType::ErrorLoaded:
        case AdWatchType::ErrorDisplay:
            AdEvent.Raise(false);
            AdEvent.Clear();
            // The advert type goes last, so the analytics can name the placement of the failed video.
            AppEventsProvider::TriggerEvent(
                GameEvents::VideoAdError,
                {std::string(type == AdWatchType::ErrorLoaded ? "Load" : "Display"), code, _adType});
            break;
        default:
            break;
    }
}

}  // namespace Game::Ad
