/*
 * Walks a parsed JSON tree in step with the fields a caller visits, and copies each matching value
 * into the caller's memory. BeginObject and BeginArray push a frame for the container they enter,
 * Lookup finds the next value in the innermost frame, and the matching End call pops it. A value
 * that is absent is passed over silently, while one that does not fit goes to Refuse, which logs
 * its path and counts it, and reading goes on with the next field. The tree is only pointed into,
 * so it must outlive the reader and stay unchanged while it is read.
 */
#include "engine/Serialization/JsonReader.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// Stores the number at `address` only once it is known to fit T; otherwise sets `why` and writes
// nothing. The three branches follow how the JSON library holds a number (unsigned, signed or
// double), so that 64-bit integers are never passed through a double, which would round those
// above 2^53.
template <class T>
bool StoreInteger(const Json& j, void* address, std::string& why) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        // The maximum of T is never negative, so the cast keeps its value for signed types too:
        // 200 for an Int8 field is compared with 127 and refused.
        if (value > static_cast<std::uint64_t>(Limits::max())) {
            why = fmt::format("{} is out of range {}..{}", value, Limits::min(), Limits::max());
            return false;
        }
        *static_cast<T*>(address) = static_cast<T>(value);
        return true;
    }
    if (j.is_number_integer()) {
        const auto value = j.get<std::int64_t>();
        // A plain cast would wrap, turning -1 into 255 for a UInt8 field; std::in_range compares
        // the true values across signed and unsigned types.
        if (!std::in_range<T>(value)) {
            why = fmt::format("{} is out of range {}..{}", value, Limits::min(), Limits::max());
            return false;
        }
        *static_cast<T*>(address) = static_cast<T>(value);
        return true;
    }
    const double value = j.get<double>();
    if (!std::isfinite(value) || value != std::trunc(value)) {
        why = fmt::format("expected a whole number, found {}", value);
        return false;
    }
    // Compare in double: the bounds of 64-bit types round up, hence the strict upper bound.
    const double lower = static_cast<double>(Limits::min());
    // For UInt8 this is 256, so 255.0 is stored and 256.0 is refused. For Int64 the maximum
    // already rounds up to 2^63 and adding 1 leaves it there, which is still the first value that
    // does not fit.
    const double upperExclusive = static_cast<double>(Limits::max()) + 1.0;
    if (value < lower || value >= upperExclusive) {
        why = fmt::format("{} is out of range {}..{}", value, Limits::min(), Limits::max());
        return false;
    }
    *static_cast<T*>(address) = static_cast<T>(value);
    return true;
}

const char* TypeOf(const Json& j) {
    return j.type_name();
}

}  // namespace

JsonReader::JsonReader(const Json& root, std::string source, ReferenceResolver* resolver)
    : _root(root), _source(std::move(source)), _resolver(resolver) {}

JsonReader::~JsonReader() = default;

// Finds the value for the next field, or nullptr when there is none. With no open frame it is the
// root, whatever the name. In an array the name is ignored and each call uses up one element, so a
// visit must call this exactly once, even for a value it then refuses; otherwise the later
// elements would shift.
const Json* JsonReader::Lookup(const char* name) {
    if (_frames.empty()) {
        return &_root;
    }
    Frame& frame = _frames.back();
    if (frame.IsArray) {
        return frame.Index < frame.Node->size() ? &(*frame.Node)[frame.Index++] : nullptr;
    }
    if (name == nullptr || !frame.Node->is_object()) {
        return nullptr;
    }
    auto it = frame.Node->find(name);
    return it != frame.Node->end() ? &*it : nullptr;
}

// Builds the path shown in messages from the open frames and the field's own name. With an array
// frame "items" whose Index is 3, an unnamed object frame inside it and the name "hp", the result
// is "items[2].hp".
std::string JsonReader::FieldPath(const char* name) const {
    std::string path;
    for (const Frame& frame : _frames) {
        if (!frame.Name.empty()) {
            if (!path.empty() && path.back() != ']') {
                path += '.';
            }
            path += frame.Name;
        }
        if (frame.IsArray) {
            // Lookup has already moved Index past the element being read, hence the minus one; the
            // test for 0 keeps the unsigned value from wrapping.
            path += fmt::format("[{}]", frame.Index == 0 ? 0 : frame.Index - 1);
        }
    }
    if (name != nullptr) {
        if (!path.empty()) {
            path += '.';
        }
        path += name;
    }
    return path;
}

// Only counts and logs. The message promises that the field is unchanged, so callers must refuse
// before they write to it.
void JsonReader::Refuse(const char* name, const std::string& why) {
    ++_errorCount;
    Log::Error("{}: field '{}': {}; the field keeps its default", _source, FieldPath(name), why);
}

void JsonReader::VisitBool(const char* name, bool& value) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    // The kind is checked first because the library's get<bool> throws on any other kind. The
    // other visits check theirs for the same reason.
    if (!j->is_boolean()) {
        Refuse(name, fmt::format("expected true or false, found {}", TypeOf(*j)));
        return;
    }
    value = j->get<bool>();
}

// Number.Kind decides the type that Address is written through, so the two must agree. The cases
// only set `why` and `stored`, which leaves a single call to Refuse and so one error for a field.
void JsonReader::VisitNumber(const char* name, NumberRef number) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    if (!j->is_number()) {
        Refuse(name, fmt::format("expected a number, found {}", TypeOf(*j)));
        return;
    }
    std::string why;
    bool stored = true;
    switch (number.Kind) {
        case NumberKind::Float: {
            const double value = j->get<double>();
            // The shortest text of the largest float (3.4028235e+38, as the writer saves it) reads
            // as a double a little above it that still rounds to it; only what rounds past it is
            // out of range.
            constexpr double kLargest = std::numeric_limits<float>::max();
            constexpr double kRoundsToLargest = 0x1.ffffffp+127;  // the largest float plus half its step
            // The halfway point itself is refused, since it would round to infinity. 3.4028235e+38
            // lies below it and is clamped to the largest float before the cast, while 3.5e+38 is
            // refused.
            if (!std::isfinite(value) || std::abs(value) >= kRoundsToLargest) {
                why = fmt::format("{} is out of range for a float", value);
                stored = false;
            } else {
                *static_cast<float*>(number.Address) =
                    static_cast<float>(std::clamp(value, -kLargest, kLargest));
            }
            break;
        }
        case NumberKind::Double: {
            const double value = j->get<double>();
            // JSON text has no infinity or NaN, but a tree built in code can hold them.
            if (!std::isfinite(value)) {
                why = "expected a finite number";
                stored = false;
            } else {
                *static_cast<double*>(number.Address) = value;
            }
            break;
        }
        case NumberKind::Int8:
            stored = StoreInteger<std::int8_t>(*j, number.Address, why);
            break;
        case NumberKind::Int16:
            stored = StoreInteger<std::int16_t>(*j, number.Address, why);
            break;
        case NumberKind::Int32:
            stored = StoreInteger<std::int32_t>(*j, number.Address, why);
            break;
        case NumberKind::Int64:
            stored = StoreInteger<std::int64_t>(*j, number.Address, why);
            break;
        case NumberKind::UInt8:
            stored = StoreInteger<std::uint8_t>(*j, number.Address, why);
            break;
        case NumberKind::UInt16:
            stored = StoreInteger<std::uint16_t>(*j, number.Address, why);
            break;
        case NumberKind::UInt32:
            stored = StoreInteger<std::uint32_t>(*j, number.Address, why);
            break;
        case NumberKind::UInt64:
            stored = StoreInteger<std::uint64_t>(*j, number.Address, why);
            break;
    }
    if (!stored) {
        Refuse(name, why);
    }
}

void JsonReader::VisitString(const char* name, std::string& value) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    if (!j->is_string()) {
        Refuse(name, fmt::format("expected a text, found {}", TypeOf(*j)));
        return;
    }
    value = j->get<std::string>();
}

void JsonReader::VisitReference(const char* name, ReferenceSlot slot) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    // An explicit null clears the reference, whereas a missing key leaves it as it was.
    if (j->is_null()) {
        slot.Set(slot.Address, nullptr);
        return;
    }
    std::string error;
    Object* object = nullptr;
    // A resolver, when given, gets every form that is not null, including {"asset": ...}; the
    // branch below serves only readers without one.
    if (_resolver != nullptr) {
        object = _resolver->Resolve(*j, slot, error);
    } else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string()) {
        object = Resources::LoadAsset((*j)["asset"].get<std::string>(), *slot.TargetType, error);
    } else {
        error = "expected null or {\"asset\": \"path\"}";
    }
    // Null was dealt with above, so no object here means failure, even when no reason was given.
    if (object == nullptr) {
        Refuse(name, error.empty() ? "the reference does not resolve" : error);
        return;
    }
    // Set itself reports whether the object suits the field, so a resolved object can still be
    // refused here.
    if (!slot.Set(slot.Address, object)) {
        Refuse(name, fmt::format("'{}' is not of the field's type", object->Name()));
    }
}

// Returns true only when a frame was pushed. EndObject pops without checking, so call it only
// after a true result, or it would drop the frame of an enclosing container. The same holds for
// BeginArray and EndArray.
bool JsonReader::BeginObject(const char* name) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return false;
    }
    if (!j->is_object()) {
        Refuse(name, fmt::format("expected an object, found {}", TypeOf(*j)));
        return false;
    }
    _frames.push_back({j, name != nullptr ? name : "", false, 0});
    return true;
}

void JsonReader::EndObject() {
    _frames.pop_back();
}

bool JsonReader::BeginArray(const char* name, std::size_t& size) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return false;
    }
    if (!j->is_array()) {
        Refuse(name, fmt::format("expected a list, found {}", TypeOf(*j)));
        return false;
    }
    // `size` is written only on success. A caller that visits more elements than this gets nothing
    // from Lookup for the extra ones, and they keep their values.
    size = j->size();
    _frames.push_back({j, name != nullptr ? name : "", true, 0});
    return true;
}

void JsonReader::EndArray() {
    _frames.pop_back();
}

}  // namespace Engine
