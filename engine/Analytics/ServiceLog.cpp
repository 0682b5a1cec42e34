#include "engine/Analytics/ServiceLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Serialization/JsonText.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

struct LogFile {
    std::vector<ServiceCall> Calls;
    // The folder the open file belongs to; the file is reopened when the data folder changes.
    std::string Folder;
    std::ofstream Stream;
    // Set once the file of Folder failed, so the failure is reported once and not retried per call.
    bool Failed = false;
};

LogFile& State() {
    static LogFile state;
    return state;
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string LineOf(const ServiceCall& call) {
    Json values = Json::object();
    for (const auto& entry : call.Values) {
        // The pair, not a structured binding: clang 14, which builds the fuzzers, cannot capture one.
        std::visit([&values, &entry](const auto& v) { values[entry.first] = v; }, entry.second);
    }
    Json line = Json::object();
    line["time"] = UtcNow();
    line["service"] = call.Service;
    line["call"] = call.Call;
    line["values"] = std::move(values);
    return JsonText::Dump(line);
}

// The stream of the current data folder, opened for appending; nullptr without a folder or once
// the folder's file has failed.
std::ofstream* OpenFile(LogFile& state) {
    const std::string& folder = Application::PersistentDataPath();
    if (folder != state.Folder) {
        state.Stream.close();
        state.Folder = folder;
        state.Failed = false;
    }
    if (state.Folder.empty() || state.Failed) {
        return nullptr;
    }
    if (!state.Stream.is_open()) {
        const std::filesystem::path path =
            std::filesystem::path(state.Folder) / std::string(ServiceLog::FILE_NAME);
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            state.Failed = true;
            Log::Error(
                "The analytics log {} is a symbolic link, which the game does not write through; the game "
                "plays on and keeps analytics in memory only",
                path.string());
            return nullptr;
        }
        state.Stream.open(path, std::ios::out | std::ios::app);
        if (!state.Stream) {
            state.Failed = true;
            Log::Error(
                "The analytics log {} cannot be opened for writing ({}); the game plays on and "
                "keeps analytics in memory only",
                path.string(), std::strerror(errno));
            return nullptr;
        }
    }
    return &state.Stream;
}

}  // namespace

void ServiceLog::Record(ServiceCall call) {
    LogFile& state = State();
    if (std::ofstream* file = OpenFile(state)) {
        *file << LineOf(call) << '\n';
        file->flush();
        if (!*file) {
            state.Failed = true;
            state.Stream.close();
            Log::Error(
                "The analytics log in {} cannot be written (the disk may be full); the game plays "
                "on and keeps analytics in memory only",
                state.Folder);
        }
    }
    state.Calls.push_back(std::move(call));
}

const std::vector<ServiceCall>& ServiceLog::Calls() {
    return State().Calls;
}

void ServiceLog::Clear() {
    State().Calls.clear();
}

}  // namespace Engine
