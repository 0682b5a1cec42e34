#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

class Component;

// Copies the fields of one component onto another of the same type without going through text:
// the source's fields are recorded as they are visited, then played back into the copy in the same
// order. A field the copy visits that its source did not write (a reader-only alternative, such as a
// rotation given as angles) is left as it is, as a key missing from a template would be. A reference to an
// object that has a copy (found in `copies`) is pointed at the copy; any other reference stays as it was. The
// recorded values are kept between copies, so copying many components reuses the same storage.
class FieldCopier final : public FieldVisitor {
  public:
    explicit FieldCopier(const std::unordered_map<const Object*, Object*>& copies) : _copies(copies) {}

    // Copies `source`'s fields onto `copy`, which must be of the same type.
    void Copy(Component& source, Component& copy);

    bool IsReading() const override { return _playing; }
    void VisitBool(const char* name, bool& value) override;
    void VisitNumber(const char* name, NumberRef number) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitReference(const char* name, ReferenceSlot slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

  private:
    // One visited value: a number's bytes, a bool, an array's size or a reference; texts apart.
    union Value {
        std::uint64_t Bits;
        bool Flag;
        std::size_t Size;
        Object* Reference;
    };
    struct Field {
        const char* Name;
        Value Recorded;
    };

    // Recording: a new field. Playing: the recorded field of this name, or null when the source did
    // not write one there.
    Value* Next(const char* name);

    const std::unordered_map<const Object*, Object*>& _copies;
    std::vector<Field> _fields;
    std::vector<std::string> _texts;
    std::size_t _nextField = 0;
    std::size_t _nextText = 0;
    std::size_t _textCount = 0;
    bool _playing = false;
};

}  // namespace Engine
