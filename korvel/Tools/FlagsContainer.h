#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/Core/EnumInfo.h"
#include "engine/Core/Event.h"
#include "korvel/Tools/EnumTools.h"

namespace Korvel::Tools {

// A set of bit flags over the enum T, with an event for every flag that turns on or off. A flag
// may span several bits; it counts as set only when all of them are. Only the bits are stored.
template <Engine::ReflectedEnum T>
requires(sizeof(std::underlying_type_t<T>) == sizeof(std::int32_t)) class FlagsContainer {
  public:
    Engine::Event<T, bool> ChangedEvent;

    FlagsContainer() : _allValues(EnumTools::GetValues<T>(true)) {
        _allValuesInt.reserve(_allValues.size());
        for (T value : _allValues) {
            _allValuesInt.push_back(ToInt(value));
        }
    }
    FlagsContainer(const FlagsContainer&) = delete;
    FlagsContainer& operator=(const FlagsContainer&) = delete;

    T Value() const { return static_cast<T>(_flagsValue); }

    void Set(T flag) { Set(flag, true); }
    void Clear(T flag) { Set(flag, false); }

    void Set(T flag, bool active) {
        const std::int32_t bits = ToInt(flag);
        // The default value has no bits and always reads as set: setting it changes nothing, while
        // clearing it changes no bit but is still told to the listeners.
        if (active == Has(bits)) {
            return;
        }
        // Clearing only happens when every bit of the flag is set, so XOR clears exactly those.
        _flagsValue = active ? (_flagsValue | bits) : (_flagsValue ^ bits);
        ChangedEvent.Raise(flag, active);
    }

    // Whether every bit of the flag is set; true for 0.
    bool Has(std::int32_t flag) const { return (flag & _flagsValue) == flag; }
    bool Has(T flag) const { return Has(ToInt(flag)); }

    // Whether the common bits, read as a signed number, are above 0: a flag sharing only the sign
    // bit does not count.
    bool HasAny(std::int32_t flag) const { return (flag & _flagsValue) > 0; }
    bool HasAny(T flag) const { return HasAny(ToInt(flag)); }

    // Brings every declared flag in line with the bit pattern of source, raising an event for each
    // flag that changes. Bits that belong to no declared flag stay as they are.
    void CopyFrom(T source) {
        const std::int32_t sourceBits = ToInt(source);
        for (std::size_t i = 0; i < _allValues.size(); ++i) {
            const std::int32_t bits = _allValuesInt[i];
            const bool had = Has(bits);
            const bool want = (bits & sourceBits) == bits;
            if (had != want) {
                _flagsValue = had ? (_flagsValue ^ bits) : (_flagsValue | bits);
                ChangedEvent.Raise(_allValues[i], want);
            }
        }
    }

    // Turns every declared flag that is set off, raising an event for each.
    void Clear() {
        for (std::size_t i = 0; i < _allValues.size(); ++i) {
            const std::int32_t bits = _allValuesInt[i];
            if (Has(bits)) {
                _flagsValue ^= bits;
                ChangedEvent.Raise(_allValues[i], false);
            }
        }
    }

    template <class V>
    void Fields(V& v) {
        v("_flagsValue", _flagsValue);
    }

  private:
    static std::int32_t ToInt(T value) { return static_cast<std::int32_t>(value); }

    std::vector<T> _allValues;
    std::vector<std::int32_t> _allValuesInt;
    std::int32_t _flagsValue = 0;
};

}  // namespace Korvel::Tools
