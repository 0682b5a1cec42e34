/*
 * Builds a JSON tree from the visited fields. Put makes or finds the place for the next value in
 * the innermost open container, the visit assigns to it, and _frames holds pointers to the
 * containers still open. Those pointers stay valid because only the innermost container grows,
 * which can move its own finished children but no open container. Each Begin call needs its End
 * call before the next field of the outer container is visited.
 */
#include "engine/Serialization/JsonWriter.h"

#include <fmt/format.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Resources/Asset.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// The double nearest to the shortest decimal that reads back as `value` (fmt writes a float's
// shortest round-trip text, and does so on every standard library the game is built with).
double ShortestFloat(float value) {
    // Leaves the last byte for the terminator that strtod needs and format_to_n does not write.
    char buffer[32];
    const auto result = fmt::format_to_n(buffer, sizeof(buffer) - 1, "{}", value);
    *result.out = '\0';
    // 0.1f comes back as the double 0.1, not as the widened 0.10000000149011612.
    return std::strtod(buffer, nullptr);
}

}  // namespace

JsonWriter::JsonWriter(ReferenceWriter* references)
    : _root(std::make_unique<Json>()), _references(references) {}

JsonWriter::~JsonWriter() = default;

// Null until something is visited. The reference is to the writer's own tree, so it lasts no
// longer than the writer and shows later visits too.
const Json& JsonWriter::Result() const {
    return *_root;
}

// With no container open the place is the root itself, so a second top-level value replaces the
// first.
Json& JsonWriter::Put(const char* name) {
    if (_frames.empty()) {
        return *_root;
    }
    Json& frame = *_frames.back();
    if (frame.is_array()) {
        // The null holds the place until the caller assigns to the returned reference.
        frame.push_back(nullptr);
        return frame.back();
    }
    // A new key goes at the end, so keys keep the order of the visits; a repeated name overwrites
    // the earlier value. The name must not be null here.
    return frame[name];
}

void JsonWriter::VisitBool(const char* name, bool& value) {
    Put(name) = value;
}

void JsonWriter::VisitNumber(const char* name, NumberRef number) {
    Json& out = Put(name);
    switch (number.Kind) {
        case NumberKind::Float:
            out = ShortestFloat(*static_cast<float*>(number.Address));
            break;
        case NumberKind::Double:
            out = *static_cast<double*>(number.Address);
            break;
        case NumberKind::Int8:
            out = *static_cast<std::int8_t*>(number.Address);
            break;
        case NumberKind::Int16:
            out = *static_cast<std::int16_t*>(number.Address);
            break;
        case NumberKind::Int32:
            out = *static_cast<std::int32_t*>(number.Address);
            break;
        case NumberKind::Int64:
            out = *static_cast<std::int64_t*>(number.Address);
            break;
        case NumberKind::UInt8:
            out = *static_cast<std::uint8_t*>(number.Address);
            break;
        case NumberKind::UInt16:
            out = *static_cast<std::uint16_t*>(number.Address);
            break;
        case NumberKind::UInt32:
            out = *static_cast<std::uint32_t*>(number.Address);
            break;
        case NumberKind::UInt64:
            out = *static_cast<std::uint64_t*>(number.Address);
            break;
    }
}

void JsonWriter::VisitString(const char* name, std::string& value) {
    Put(name) = value;
}

void JsonWriter::VisitReference(const char* name, ReferenceSlot slot) {
    Json& out = Put(name);
    Object* object = slot.Get(slot.Address);
    // A reference writer, when given, decides the form for every reference, null ones included.
    if (_references != nullptr) {
        _references->Write(object, slot, out);
        return;
    }
    const auto* asset = dynamic_cast<const Asset*>(object);
    if (asset != nullptr && !asset->Path().empty()) {
        // The library reads a list of pairs that start with a string as an object, so this is
        // {"asset": path}.
        out = Json{{"asset", asset->Path()}};
    } else {
        out = nullptr;
    }
}

bool JsonWriter::BeginObject(const char* name) {
    Json& out = Put(name);
    // Set at once, so that an object without fields is stored as {} and not as null, and Put finds
    // the right kind of container.
    out = Json::object();
    _frames.push_back(&out);
    return true;
}

void JsonWriter::EndObject() {
    _frames.pop_back();
}

// The size is ignored, as the array grows by one with each element visited.
bool JsonWriter::BeginArray(const char* name, std::size_t& /*size*/) {
    Json& out = Put(name);
    out = Json::array();
    _frames.push_back(&out);
    return true;
}

void JsonWriter::EndArray() {
    _frames.pop_back();
}

}  // namespace Engine
