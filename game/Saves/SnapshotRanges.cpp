/*
 * Decides which entries of a stored game record are fit to play. Each kind of entry has a function
 * that returns the reason it is refused, or an empty string; CheckList applies one of them to a
 * list, logging and erasing what it refuses. Check edits the record this way, while LevelProblem
 * and HasPlayableLevel only ask whether a usable `_datas` entry exists. The last two work on
 * different forms of the JSON and must keep to the same rule.
 */
#include "game/Saves/SnapshotRanges.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Log.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/Numbers/Progress.h"

namespace Game::Saves {

namespace {

using Json = nlohmann::ordered_json;
using Enums::GameParamType;
using ProgressState = Model::Numbers::Progress::State;

// Whether the value is a whole JSON number within [minimum, int32 max].
bool IsWholeAtLeast(const Json& value, std::int64_t minimum) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned, since one above the int64 range would not
        // survive the conversion. A negative minimum turned into unsigned would become huge, so a
        // minimum of 0 or less passes without a comparison.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            return (minimum <= 0 || number >= static_cast<std::uint64_t>(minimum)) &&
                   number <= std::numeric_limits<std::int32_t>::max();
        }
        const auto number = value.get<std::int64_t>();
        return number >= minimum && number <= std::numeric_limits<std::int32_t>::max();
    }
    // A whole number written with a fraction part counts too: 3.0 passes, while 3.5 fails because
    // its truncated value is 3.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return number >= static_cast<double>(minimum) && number <= std::numeric_limits<std::int32_t>::max() &&
               number == std::trunc(number);
    }
    return false;
}

template <class E>
bool IsDeclared(const Json& value) {
    // The range test comes first, so the conversion to the enum runs only on a whole number that
    // fits in 32 bits.
    return IsWholeAtLeast(value, std::numeric_limits<std::int32_t>::min()) &&
           !Engine::EnumName(static_cast<E>(value.get<std::int64_t>())).empty();
}

// Why the field is out of range, or nothing. A missing field is fine: the constructed value stays.
template <class Test>
std::string Field(const Json& entry, const char* name, Test test, const char* wanted) {
    auto it = entry.find(name);
    // A value that is not a number passes here, as its type is the reader's concern; this also
    // means `test` is only ever handed numbers. A `_level` of 0 is refused, a `_level` of "0" is
    // not.
    if (it == entry.end() || !it->is_number() || test(*it)) {
        return {};
    }
    return fmt::format("'{}' is {}, {}", name, it->dump(), wanted);
}

std::string ParamProblem(const Json& param) {
    if (!param.is_object()) {
        return fmt::format("it is {} instead of an object", param.type_name());
    }
    auto type = param.find("_type");
    // Unlike the other fields, the type is required, and None is refused even though it is a
    // declared value.
    if (type == param.end() || !IsDeclared<GameParamType>(*type) ||
        type->get<std::int64_t>() == static_cast<std::int64_t>(GameParamType::None)) {
        return fmt::format("'_type' is {}, not a parameter type",
                           type == param.end() ? std::string("missing") : type->dump());
    }
    if (auto why = Field(
            param, "_level", [](const Json& v) { return IsWholeAtLeast(v, 1); },
            "a level must be a whole number of 1 or more");
        !why.empty()) {
        return why;
    }
    const auto kind = static_cast<GameParamType>(type->get<std::int64_t>());
    // Only these two types have a lower bound; other parameters may hold negative values.
    if (kind == GameParamType::SessionN || kind == GameParamType::TotalPlayTime) {
        for (const char* name : {"_sourceValue", "_value"}) {
            if (auto why = Field(
                    param, name, [](const Json& v) { return v.get<double>() >= 0.0; },
                    "a count or a time cannot be negative");
                !why.empty()) {
                return why;
            }
        }
    }
    return {};
}

std::string ProgressProblem(const Json& progress) {
    if (!progress.is_object()) {
        return fmt::format("it is {} instead of an object", progress.type_name());
    }
    // A progress without a `_type` or `_state` is kept, unlike a parameter without a type.
    if (auto why = Field(progress, "_type", IsDeclared<GameParamType>, "not a parameter type");
        !why.empty()) {
        return why;
    }
    return Field(progress, "_state", IsDeclared<ProgressState>, "not a progress state");
}

std::string DataProblem(const Json& data) {
    if (!data.is_object()) {
        return fmt::format("it is {} instead of an object", data.type_name());
    }
    auto region = data.find("_region");
    // The region has to be present and numeric, so this does not go through Field, which lets both
    // cases pass.
    if (region == data.end() || !IsWholeAtLeast(*region, 1)) {
        return fmt::format("'_region' is {}, a level must be a whole number of 1 or more",
                           region == data.end() ? std::string("missing") : region->dump());
    }
    return {};
}

void CheckList(Json& record, const char* list, const std::string& where,
               std::string (*problem)(const Json&)) {
    auto it = record.find(list);
    if (it == record.end() || !it->is_array()) {
        return;
    }
    Json& entries = *it;
    // Goes from the back so that an erase never shifts an entry still to be checked, and each
    // logged index is the entry's place in the list as it was before any erase. With entries 0 and
    // 2 of three refused, 2 is erased first, then 0.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (std::string why = problem(entries[i]); !why.empty()) {
            Engine::Log::Error("Snapshot: {}{}[{}] is left out because {}", where, list, i, why);
            entries.erase(i);
        }
    }
}

}  // namespace

std::string SnapshotRanges::LevelProblem(const Json& record) {
    auto datas = record.find("_datas");
    if (datas == record.end()) {
        return "'_datas' is missing";
    }
    if (!datas->is_array()) {
        return fmt::format("'_datas' is {} instead of a list", datas->type_name());
    }
    if (datas->empty()) {
        return "'_datas' is empty";
    }
    std::string first;
    for (std::size_t i = 0; i < datas->size(); ++i) {
        std::string why = DataProblem((*datas)[i]);
        // One good entry is enough: regions 0 and 4 give no problem, and the reason noted for the
        // first is dropped.
        if (why.empty()) {
            return {};
        }
        if (first.empty()) {
            first = fmt::format("_datas[{}]: {}", i, why);
        }
    }
    return first;
}

bool SnapshotRanges::HasPlayableLevel(Engine::JsonValueView record) {
    const auto datas = record.Member("_datas");
    if (!datas) {
        return false;
    }
    for (auto data = datas->FirstElement(); data; data = data->NextElement()) {
        const auto region = data->Member("_region");
        if (!region || !region->IsNumber()) {
            continue;
        }
        // Has to accept the same numbers as IsWholeAtLeast with a minimum of 1. A double holds
        // every 32-bit integer exactly, so the comparisons lose nothing.
        const double number = region->Number();
        if (number >= 1.0 && number <= std::numeric_limits<std::int32_t>::max() &&
            number == std::trunc(number)) {
            return true;
        }
    }
    return false;
}

void SnapshotRanges::Check(Json& record) {
    CheckList(record, "_params", "", ParamProblem);
    CheckList(record, "_progresses", "", ProgressProblem);
    // Runs before the nested lists are checked, so the loop below visits only the entries that
    // were kept. The index in `where` counts those: if entry 0 was erased, the former entry 1 is
    // reported as `_datas[0]`.
    CheckList(record, "_datas", "", DataProblem);
    if (auto datas = record.find("_datas"); datas != record.end() && datas->is_array()) {
        for (std::size_t i = 0; i < datas->size(); ++i) {
            const std::string where = fmt::format("_datas[{}].", i);
            CheckList((*datas)[i], "_params", where, ParamProblem);
            CheckList((*datas)[i], "_progresses", where, ProgressProblem);
        }
    }
}

}  // namespace Game::Saves
