#pragma once

#include <cstdint>
#include <functional>

#include "game/Ad/AdWatchType.h"

namespace Game::Ad {

// An advert network behind the advert model. It must answer every ShowRewardedVideo with exactly one
// outcome, on the main thread.
class AdWrapper {
  public:
    using ShowedCallback = std::function<void(AdWatchType outcome, std::int32_t errorCode)>;

    virtual ~AdWrapper() = default;

    virtual void Init() = 0;
    virtual void Start() = 0;
    virtual void ShowRewardedVideo(ShowedCallback action) = 0;
    virtual bool RewardVideoAvailable() = 0;
};

}  // namespace Game::Ad
