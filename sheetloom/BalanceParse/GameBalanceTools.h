#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheetloom/BalanceParse/ByteFloatPair.h"
#include "sheetloom/BalanceParse/ConstantsPair.h"
#include "sheetloom/BalanceParse/ImportRecord.h"
#include "sheetloom/BalanceParse/StringFloatPair.h"

namespace Sheetloom::BalanceParse {

// Helpers for import targets: setting fields by name and turning pair lists into look-ups.
class GameBalanceTools {
  public:
    // The field named exactly `name` gets the value of the text; a name that is empty or names no
    // field changes nothing, silently (a key/value sheet may hold keys for other assets).
    static void ApplyValuesToObject(const ImportRecord& obj, std::string_view name,
                                    std::string_view strValue);
    // Each pair in order; a later pair of the same key overwrites an earlier one.
    static void ApplyValuesToObject(const std::vector<ConstantsPair>& pairs, const ImportRecord& obj);
    static void ApplyValuesToObject(const std::vector<StringFloatPair>& pairs, const ImportRecord& obj);

    // Keys to values; the first pair of a key wins.
    static std::map<std::string, float> ToDictionary(const std::vector<StringFloatPair>& pairs);
    static std::map<std::uint8_t, float> ToDictionary(const std::vector<ByteFloatPair>& pairs);
    // Each value at the index its key gives, 0 in front when the first key is not 0. Null (with an
    // error) for an empty list or a key past the end, which a series with gaps in its keys has.
    static std::optional<std::vector<float>> ToFloatArray(const std::vector<ByteFloatPair>& pairs);
};

}  // namespace Sheetloom::BalanceParse
