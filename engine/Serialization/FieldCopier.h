#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

class Component;

// Copies the fields of components onto others of the same type without going through text, in two
// steps: a source's fields are recorded as they are visited, then played back into a copy in the same
// order, as often as copies are made. A field the copy visits that its source did not write (a
// reader-only alternative, such as a rotation given as angles) is left as it is, as a key missing from
// a template would be. A reference to an object of the copied hierarchy is recorded as its place among
// the copy's objects and played back as the object at that place; any other reference stays as it was.
class FieldCopier final : public FieldVisitor {
  public:
    // One visited value: a number's bytes, a bool, an array's size or a reference; texts apart. A
    // reference into the copied hierarchy is kept as its place, tagged in the lowest bit (which an
    // object's address never has).
    union Value {
        std::uint64_t Bits;
        bool Flag;
        std::size_t Size;
        Object* Reference;
        std::uintptr_t Place;
    };
    struct Field {
        const char* Name;
        Value Recorded;
    };
    // The recorded fields of many components, one after another.
    struct Recording {
        std::vector<Field> Fields;
        std::vector<std::string> Texts;
    };
    // Where one component's fields stand in a recording.
    struct Range {
        std::uint32_t FirstField = 0;
        std::uint32_t FieldCount = 0;
        std::uint32_t FirstText = 0;
    };
    // The place of every object and component of the copied hierarchy.
    using Places = std::unordered_map<const Object*, std::size_t>;

    // Appends `source`'s fields to `recording`.
    static Range Record(Component& source, const Places& places, Recording& recording);
    // Plays the recorded fields into `copy`, of the source's type; `copies` holds the object at each place.
    static void Play(const Recording& recording, Range range, Component& copy,
                     std::span<Object* const> copies);

    bool IsReading() const override { return _copies != nullptr; }
    void VisitBool(const char* name, bool& value) override;
    void VisitNumber(const char* name, NumberRef number) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitReference(const char* name, ReferenceSlot slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

  private:
    FieldCopier(const Recording& recording, Recording* target, const Places* places,
                const std::span<Object* const>* copies, Range range)
        : _recording(recording), _target(target), _places(places), _copies(copies), _range(range) {}

    // Recording: a new field. Playing: the recorded field of this name, or null when the source did
    // not write one there.
    Field* Next(const char* name);

    const Recording& _recording;
    Recording* _target;                       // while recording
    const Places* _places;                    // while recording
    const std::span<Object* const>* _copies;  // while playing
    Range _range;
    std::size_t _nextField = 0;
    std::size_t _nextText = 0;
};

}  // namespace Engine
