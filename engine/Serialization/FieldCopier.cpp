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

}  // namespace

void FieldCopier::Copy(Component& source, Component& copy) {
    _fields.clear();
    _textCount = 0;
    _playing = false;
    source.Fields(*this);
    _nextField = 0;
    _nextText = 0;
    _playing = true;
    copy.Fields(*this);
}

FieldCopier::Value* FieldCopier::Next(const char* name) {
    if (!_playing) {
        return &_fields.emplace_back(Field{name, Value{0}}).Recorded;
    }
    if (_nextField == _fields.size()) {
        return nullptr;
    }
    Field& field = _fields[_nextField];
    const bool same = field.Name == name ||
                      (field.Name != nullptr && name != nullptr && std::strcmp(field.Name, name) == 0);
    if (!same) {
        return nullptr;
    }
    ++_nextField;
    return &field.Recorded;
}

void FieldCopier::VisitBool(const char* name, bool& value) {
    if (Value* recorded = Next(name); recorded == nullptr) {
        return;
    } else if (_playing) {
        value = recorded->Flag;
    } else {
        recorded->Flag = value;
    }
}

void FieldCopier::VisitNumber(const char* name, NumberRef number) {
    if (Value* recorded = Next(name); recorded == nullptr) {
        return;
    } else if (_playing) {
        std::memcpy(number.Address, &recorded->Bits, SizeOf(number.Kind));
    } else {
        std::memcpy(&recorded->Bits, number.Address, SizeOf(number.Kind));
    }
}

void FieldCopier::VisitString(const char* name, std::string& value) {
    if (Next(name) == nullptr) {
        return;
    }
    if (_playing) {
        value = _texts[_nextText++];
        return;
    }
    // Texts stay stored between copies, so a text no longer than one copied before reuses its room.
    if (_textCount == _texts.size()) {
        _texts.emplace_back();
    }
    _texts[_textCount++] = value;
}

void FieldCopier::VisitReference(const char* name, ReferenceSlot slot) {
    Value* recorded = Next(name);
    if (recorded == nullptr) {
        return;
    }
    if (!_playing) {
        recorded->Reference = slot.Get(slot.Address);
        return;
    }
    Object* object = recorded->Reference;
    if (auto copy = _copies.find(object); copy != _copies.end()) {
        object = copy->second;
    }
    slot.Set(slot.Address, object);
}

bool FieldCopier::BeginObject(const char* name) {
    return Next(name) != nullptr;
}

void FieldCopier::EndObject() {}

bool FieldCopier::BeginArray(const char* name, std::size_t& size) {
    Value* recorded = Next(name);
    if (recorded == nullptr) {
        return false;
    }
    if (_playing) {
        size = recorded->Size;
    } else {
        recorded->Size = size;
    }
    return true;
}

void FieldCopier::EndArray() {}

}  // namespace Engine
