/*
 * Records the start of the service with no values attached.
 */
#include "engine/Analytics/GameAnalyticsSdk.h"

namespace Engine {

void GameAnalyticsSdk::Initialize() {
    ServiceLog::Record(SERVICE, "Initialize");
}

}  // namespace Engine
