#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Core/EnumInfo.h"

namespace Korvel::Tools {

// A value of any reflected enum, kept with the identity of its enum type, so that code which
// hears values of many enums (the application event bus) can ask which enum a value belongs to
// before it reads the number. An EnumValue made with no value belongs to no enum.
class EnumValue {
  public:
    EnumValue() = default;

    template <Engine::ReflectedEnum E>
    EnumValue(E value)  // NOLINT(google-explicit-constructor): an enum value is passed as it is
        : _type(&TypeOf<E>), _number(static_cast<std::int32_t>(value)) {
        static_assert(sizeof(E) <= sizeof(std::int32_t), "enum values travel as 32-bit numbers");
    }

    template <Engine::ReflectedEnum E>
    bool Is() const {
        return _type == &TypeOf<E>;
    }

    // The value as an E; it must be one (check with Is<E>() first).
    template <Engine::ReflectedEnum E>
    E As() const {
        assert(Is<E>() && "EnumValue read as an enum it does not belong to");
        return static_cast<E>(_number);
    }

    bool HasValue() const { return _type != nullptr; }
    std::int32_t Number() const { return _number; }
    // The enum's name, e.g. "GameEvents"; empty for no value.
    std::string_view TypeName() const { return _type != nullptr ? _type->Name : std::string_view(); }
    // The value's declared name, or its decimal number when no declared value carries it; empty
    // for no value.
    std::string ToString() const;

    bool operator==(const EnumValue& other) const = default;

  private:
    struct TypeInfo {
        std::string_view Name;
        std::string_view (*NameOf)(std::int32_t number);
    };

    template <class E>
    static std::string_view NameOf(std::int32_t number) {
        return Engine::EnumName(static_cast<E>(number));
    }

    // One descriptor per enum type; its address is the type's identity.
    template <class E>
    static constexpr TypeInfo TypeOf{Engine::EnumInfo<E>::Name, &NameOf<E>};

    const TypeInfo* _type = nullptr;
    std::int32_t _number = 0;
};

}  // namespace Korvel::Tools
