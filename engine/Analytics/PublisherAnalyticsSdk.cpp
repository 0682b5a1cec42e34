/*
 * Records game and level events, widening level and attempt to std::int64_t, the only integer type
 * a ServiceArg holds.
 */
#include "engine/Analytics/PublisherAnalyticsSdk.h"

#include "engine/Analytics/ServiceLog.h"

namespace Engine {

void PublisherAnalyticsSdk::GameStarted() {
    ServiceLog::Record(SERVICE, "GameStarted");
}

void PublisherAnalyticsSdk::LevelStart(std::int32_t level, std::int32_t attempt) {
    ServiceLog::Record(SERVICE, "LevelStart",
                       {{"level", std::int64_t{level}}, {"attempt", std::int64_t{attempt}}});
}

// Carries no outcome, so a win and a loss at the same level and attempt leave equal calls in
// memory.
void PublisherAnalyticsSdk::LevelComplete(std::int32_t level, std::int32_t attempt) {
    ServiceLog::Record(SERVICE, "LevelComplete",
                       {{"level", std::int64_t{level}}, {"attempt", std::int64_t{attempt}}});
}

}  // namespace Engine
