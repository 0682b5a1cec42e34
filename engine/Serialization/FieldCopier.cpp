/*
 * Runs both directions of the copy through one visitor: with _target set a visit appends to the
 * recording, with _copies set it reads from it. Every visit except the two End calls goes through
 * Next first, which finds or makes the field. Strings sit in a second list with its own cursor,
 * which moves only after Next has matched, so the two lists stay in step.
 */
#include "engine/Serialization/FieldCopier.h"

#include <cstring>

#include "engine/Scene/Component.h"

namespace Engine {
namespace {

std::size_t SizeOf(NumberKind kind) {
    switch (kind) {
        case NumberKind::Int8:
        case NumberKind::UInt8:
            return 1;
        case NumberKind::Int16:
        case NumberKind::UInt16:
            return 2;
        case NumberKind::Int32:
        case NumberKind::UInt32:
        case NumberKind::Float:
            return 4;
        case NumberKind::Int64:
        case NumberKind::UInt64:
        case NumberKind::Double:
            return 8;
    }
    return 8;
}

// The tag of a place needs a bit that no object's address has.
static_assert(alignof(Object) > 1);

}  // namespace

FieldCopier::Range FieldCopier::Record(Component& source, const Places& places, Recording& recording) {
    Range range{static_cast<std::uint32_t>(recording.Fields.size()), 0,
                static_cast<std::uint32_t>(recording.Texts.size())};
    FieldCopier recorder(recording, &recording, &places, nullptr, range);
    source.Fields(recorder);
    // The count is known only after the visit: with 10 fields already recorded and 4 written by
    // the source, the range starts at 10 and counts 4.
    range.FieldCount = static_cast<std::uint32_t>(recording.Fields.size() - range.FirstField);
    return range;
}

void FieldCopier::Play(const Recording& recording, Range range, Component& copy,
                       std::span<Object* const> copies) {
    FieldCopier player(recording, nullptr, nullptr, &copies, range);
    player._nextField = range.FirstField;
    player._nextText = range.FirstText;
    copy.Fields(player);
}

// While recording, the pointer lasts only until the next field is appended. While playing, a name
// that does not match leaves the cursor alone: with "A" and "C" recorded, visiting "A", "B", "C"
// gives null for "B" and still finds "C". A recorded name that is never visited would hold the
// cursor there and leave all later fields unplayed.
FieldCopier::Field* FieldCopier::Next(const char* name) {
    if (_target != nullptr) {
        return &_target->Fields.emplace_back(Field{name, Value{0}});
    }
    if (_nextField == _range.FirstField + _range.FieldCount) {
        return nullptr;
    }
    const Field& field = _recording.Fields[_nextField];
    const bool same = field.Name == name ||
                      (field.Name != nullptr && name != nullptr && std::strcmp(field.Name, name) == 0);
    if (!same) {
        return nullptr;
    }
    ++_nextField;
    return const_cast<Field*>(&field);
}

void FieldCopier::VisitBool(const char* name, bool& value) {
    if (Field* field = Next(name); field == nullptr) {
        return;
    } else if (IsReading()) {
        value = field->Recorded.Flag;
    } else {
        field->Recorded.Flag = value;
    }
}

void FieldCopier::VisitNumber(const char* name, NumberRef number) {
    if (Field* field = Next(name); field == nullptr) {
        return;
    } else if (IsReading()) {
        // Both directions start at the first byte of Bits with the same width, so a number returns
        // bit for bit whatever the byte order.
        std::memcpy(number.Address, &field->Recorded.Bits, SizeOf(number.Kind));
    } else {
        std::memcpy(&field->Recorded.Bits, number.Address, SizeOf(number.Kind));
    }
}

void FieldCopier::VisitString(const char* name, std::string& value) {
    if (Next(name) == nullptr) {
        return;
    }
    if (IsReading()) {
        value = _recording.Texts[_nextText++];
    } else {
        _target->Texts.push_back(value);
    }
}

void FieldCopier::VisitReference(const char* name, ReferenceSlot slot) {
    Field* field = Next(name);
    if (field == nullptr) {
        return;
    }
    if (!IsReading()) {
        Object* object = slot.Get(slot.Address);
        if (auto place = _places->find(object); place != _places->end()) {
            // Place 3 is kept as 7 and comes back as 7 >> 1 = 3. A null reference has no place, so
            // it is kept as an untagged null.
            field->Recorded.Place = (place->second << 1U) | 1U;
        } else {
            field->Recorded.Reference = object;
        }
        return;
    }
    const std::uintptr_t tagged = field->Recorded.Place;
    slot.Set(slot.Address, (tagged & 1U) != 0 ? (*_copies)[tagged >> 1U] : field->Recorded.Reference);
}

bool FieldCopier::BeginObject(const char* name) {
    return Next(name) != nullptr;
}

// Ends leave no field behind; the order of the visits alone carries the nesting.
void FieldCopier::EndObject() {}

bool FieldCopier::BeginArray(const char* name, std::size_t& size) {
    Field* field = Next(name);
    if (field == nullptr) {
        return false;
    }
    if (IsReading()) {
        size = field->Recorded.Size;
    } else {
        field->Recorded.Size = size;
    }
    return true;
}

void FieldCopier::EndArray() {}

}  // namespace Engine
