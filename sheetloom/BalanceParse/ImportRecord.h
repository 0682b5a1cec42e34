#pragma once

#include <string>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
class Asset;
}

namespace Sheetloom::BalanceParse {

// One field of a record as the importer sees it.
struct RecordField {
    std::string Name;
    Engine::FieldRef Field;
    Engine::FieldAttributes Attributes;
};

// A record seen without its C++ type: where it is, how to visit its fields and its after-import
// hook (null when it has none).
struct ImportRecord {
    void* Address = nullptr;
    void (*VisitFields)(void* record, Engine::FieldVisitor& visitor) = nullptr;
    void (*OnParsed)(void* record) = nullptr;

    // A settings asset; its hook is IParsable's, when it implements it.
    static ImportRecord Of(Engine::Asset& asset);
    // A record of a type that lists its fields.
    template <class T>
    static ImportRecord Of(T& record) {
        const Engine::FieldType& type = Engine::FieldTypeOf<T>();
        return {&record, type.VisitFields, type.OnParsed};
    }
    // The record a record field holds; Address is null for an empty shared record.
    static ImportRecord Of(Engine::FieldRef field);

    // The record's own attributes and its fields in declaration order, base class first.
    Engine::TypeAttributes Attributes() const;
    std::vector<RecordField> Fields() const;
};

}  // namespace Sheetloom::BalanceParse
