/*
 * Keeps a record of each vibration asked for, then passes it to the installed device unless the
 * player has switched vibration off.
 */
#include "game/Model/VibratorModel.h"

#include "engine/Analytics/ServiceLog.h"
#include "game/GameSettings.h"

namespace Game::Model {
namespace {

// Built on first use, so it is ready even for a call made during static initialisation.
std::vector<VibratorModel::Call>& Recorded() {
    static std::vector<VibratorModel::Call> calls;
    return calls;
}

VibratorModel::Device& InstalledDevice() {
    static VibratorModel::Device device = nullptr;
    return device;
}

}  // namespace

void VibratorModel::Vibrate(std::int64_t milliseconds) {
    // Recorded before the checks below, so a muted or missing device still leaves a trace.
    Recorded().push_back({"vibrate", {milliseconds}});
    Engine::ServiceLog::Record("Vibrator", "vibrate", {{"milliseconds", milliseconds}});
    if (InstalledDevice() != nullptr && !GameSettings::Instance().IsVibrationOff()) {
        InstalledDevice()(milliseconds);
    }
}

void VibratorModel::SetDevice(Device device) {
    InstalledDevice() = device;
}

const std::vector<VibratorModel::Call>& VibratorModel::Calls() {
    return Recorded();
}

void VibratorModel::ClearCalls() {
    Recorded().clear();
}

}  // namespace Game::Model
