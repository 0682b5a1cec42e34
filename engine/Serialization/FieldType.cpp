/*
 * Turns C++ types into readable names for messages, through the ABI demangler or, for numbers, a
 * fixed table.
 */
#include "engine/Serialization/FieldType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::Detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter. On failure the mangled
    // name is returned.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Gives the fixed-width alias, where demangling would yield the underlying type, such as "int" for
// std::int32_t.
std::string NumberKindName(NumberKind kind) {
    switch (kind) {
        case NumberKind::Int8:
            return "std::int8_t";
        case NumberKind::Int16:
            return "std::int16_t";
        case NumberKind::Int32:
            return "std::int32_t";
        case NumberKind::Int64:
            return "std::int64_t";
        case NumberKind::UInt8:
            return "std::uint8_t";
        case NumberKind::UInt16:
            return "std::uint16_t";
        case NumberKind::UInt32:
            return "std::uint32_t";
        case NumberKind::UInt64:
            return "std::uint64_t";
        case NumberKind::Float:
            return "float";
        case NumberKind::Double:
            return "double";
    }
    // Reached only by a value outside the enum.
    return "number";
}

}  // namespace Engine::Detail
