#include "engine/Analytics/ServiceLog.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Serialization/JsonTextWriter.h"

namespace Engine {
namespace {

// Room set aside in each kept record when the log is first used, enough for the services' names and
// calls and for their longest list of values, so that recording during play fits in it.
constexpr std::size_t kNameRoom = 32;
constexpr std::size_t kValuesRoom = 8;
// Room for one line of the file: the longest call's line fits.
constexpr std::size_t kLineRoom = 512;

// The latest calls, in a ring: First is the oldest, Count how many are kept.
struct KeptCalls {
    KeptCalls() : Records(ServiceLog::KEPT_CALLS) {
        for (ServiceCall& record : Records) {
            record.Service.reserve(kNameRoom);
            record.Call.reserve(kNameRoom);
            record.Values.reserve(kValuesRoom);
        }
    }

    // The record the next call is written into: a free one, or the oldest once all are taken.
    ServiceCall& Next() {
        if (Count < Records.size()) {
            return Records[(First + Count++) % Records.size()];
        }
        ServiceCall& oldest = Records[First];
        First = (First + 1) % Records.size();
        return oldest;
    }

    std::vector<ServiceCall> Records;
    std::size_t First = 0;
    std::size_t Count = 0;
};

struct LogFile {
    LogFile() { Line.reserve(kLineRoom); }

    KeptCalls Kept;
    // The line of the latest call, kept so that writing the next one reuses its room.
    std::string Line;
    // The folder the open file belongs to; the file is reopened when the data folder changes.
    std::string Folder;
    std::ofstream Stream;
    // Set once the file of Folder failed, so the failure is reported once and not retried per call.
    bool Failed = false;
    ServiceLog::LineSink Sink;
};

LogFile& State() {
    static LogFile state;
    return state;
}

void AppendUtcNow(std::string& out) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    JsonTextWriter::AppendString(out, std::string_view(text.data(), length));
}

void AppendValue(std::string& out, const ServiceArg& arg) {
    if (const auto* flag = std::get_if<bool>(&arg.Value)) {
        out += *flag ? "true" : "false";
    } else if (const auto* integer = std::get_if<std::int64_t>(&arg.Value)) {
        std::array<char, 24> digits{};
        const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), *integer);
        out.append(digits.data(), result.ptr);
    } else if (const auto* number = std::get_if<double>(&arg.Value)) {
        JsonTextWriter::AppendDouble(out, *number);
    } else {
        JsonTextWriter::AppendString(out, std::get<std::string_view>(arg.Value));
    }
}

// The call's line, written into `line` in place of the previous one.
void WriteLine(std::string& line, std::string_view service, std::string_view call,
               std::initializer_list<ServiceArg> values) {
    line.clear();
    line += "{\"time\":";
    AppendUtcNow(line);
    line += ",\"service\":";
    JsonTextWriter::AppendString(line, service);
    line += ",\"call\":";
    JsonTextWriter::AppendString(line, call);
    line += ",\"values\":{";
    for (const ServiceArg& arg : values) {
        if (line.back() != '{') {
            line += ',';
        }
        JsonTextWriter::AppendString(line, arg.Name);
        line += ':';
        AppendValue(line, arg);
    }
    line += "}}";
}

void Keep(ServiceCall& record, std::string_view service, std::string_view call,
          std::initializer_list<ServiceArg> values) {
    record.Service.assign(service);
    record.Call.assign(call);
    record.Values.resize(values.size());
    auto kept = record.Values.begin();
    for (const ServiceArg& arg : values) {
        kept->first.assign(arg.Name);
        if (const auto* text = std::get_if<std::string_view>(&arg.Value)) {
            // A text kept before keeps its room.
            if (auto* keptText = std::get_if<std::string>(&kept->second)) {
                keptText->assign(*text);
            } else {
                kept->second.emplace<std::string>(*text);
            }
        } else if (const auto* flag = std::get_if<bool>(&arg.Value)) {
            kept->second = *flag;
        } else if (const auto* integer = std::get_if<std::int64_t>(&arg.Value)) {
            kept->second = *integer;
        } else {
            kept->second = std::get<double>(arg.Value);
        }
        ++kept;
    }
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

void ServiceLog::Record(std::string_view service, std::string_view call,
                        std::initializer_list<ServiceArg> values) {
    LogFile& state = State();
    std::ofstream* file = OpenFile(state);
    if (file != nullptr || state.Sink) {
        WriteLine(state.Line, service, call, values);
        if (state.Sink) {
            state.Sink(state.Line);
        }
        if (file != nullptr) {
            *file << state.Line << '\n';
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
    }
    Keep(state.Kept.Next(), service, call, values);
}

void ServiceLog::SetLineSink(LineSink sink) {
    State().Sink = std::move(sink);
}

std::vector<ServiceCall> ServiceLog::Calls() {
    const KeptCalls& kept = State().Kept;
    std::vector<ServiceCall> calls;
    calls.reserve(kept.Count);
    for (std::size_t i = 0; i < kept.Count; ++i) {
        calls.push_back(kept.Records[(kept.First + i) % kept.Records.size()]);
    }
    return calls;
}

void ServiceLog::Clear() {
    KeptCalls& kept = State().Kept;
    kept.First = 0;
    kept.Count = 0;
}

}  // namespace Engine
