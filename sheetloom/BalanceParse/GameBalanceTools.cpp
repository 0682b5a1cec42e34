/*
 * Sets record fields from names and text, and turns pair lists into maps or arrays. The three
 * ApplyValuesToObject forms end in ApplyByName, which finds the field in the record's list and
 * leaves the conversion to EntityConverter. The list forms collect the fields once and reuse them
 * for every pair, so the record must stay where it is during the call.
 */
#include "sheetloom/BalanceParse/GameBalanceTools.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/Core/Log.h"
#include "sheetloom/BalanceParse/EntityConverter.h"

namespace Sheetloom::BalanceParse {
namespace {

void ApplyByName(const std::vector<RecordField>& fields, std::string_view name, std::string_view strValue) {
    if (name.empty()) {
        return;
    }
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const RecordField& f) { return f.Name == name; });
    if (field != fields.end()) {
        EntityConverter::Convert(*field->Field.Type, strValue, field->Field.Address);
    }
}

template <class Key, class Pair>
std::map<Key, float> Dictionary(const std::vector<Pair>& pairs) {
    std::map<Key, float> dictionary;
    for (const Pair& pair : pairs) {
        // emplace does nothing when the key is already there, which is what makes the first pair
        // win.
        dictionary.emplace(pair.key, pair.value);
    }
    return dictionary;
}

}  // namespace

void GameBalanceTools::ApplyValuesToObject(const ImportRecord& obj, std::string_view name,
                                           std::string_view strValue) {
    ApplyByName(obj.Fields(), name, strValue);
}

void GameBalanceTools::ApplyValuesToObject(const std::vector<ConstantsPair>& pairs, const ImportRecord& obj) {
    const std::vector<RecordField> fields = obj.Fields();
    for (const ConstantsPair& pair : pairs) {
        ApplyByName(fields, pair.key, pair.value);
    }
}

void GameBalanceTools::ApplyValuesToObject(const std::vector<StringFloatPair>& pairs,
                                           const ImportRecord& obj) {
    const std::vector<RecordField> fields = obj.Fields();
    for (const StringFloatPair& pair : pairs) {
        // The number goes through text so that the target field may be of a type other than float;
        // Convert then picks the conversion by the field's type.
        ApplyByName(fields, pair.key, fmt::format("{}", pair.value));
    }
}

std::map<std::string, float> GameBalanceTools::ToDictionary(const std::vector<StringFloatPair>& pairs) {
    return Dictionary<std::string>(pairs);
}

std::map<std::uint8_t, float> GameBalanceTools::ToDictionary(const std::vector<ByteFloatPair>& pairs) {
    return Dictionary<std::uint8_t>(pairs);
}

std::optional<std::vector<float>> GameBalanceTools::ToFloatArray(const std::vector<ByteFloatPair>& pairs) {
    if (pairs.empty()) {
        Engine::Log::Error("A numeric series without rows gives no array");
        return std::nullopt;
    }
    // Keys 1, 2, 3 give four values with index 0 left at 0; keys 0, 1, 2 give three.
    std::vector<float> values(pairs.size() + (pairs.front().key != 0 ? 1 : 0), 0.0f);
    for (const ByteFloatPair& pair : pairs) {
        // Keys 0, 1, 5 give a size of 3, so key 5 is refused here before it could write past the
        // end.
        if (pair.key >= values.size()) {
            Engine::Log::Error("Numeric series key {} is past the end of its {} values; are keys missing?",
                               pair.key, values.size());
            return std::nullopt;
        }
        values[pair.key] = pair.value;
    }
    return values;
}

}  // namespace Sheetloom::BalanceParse
