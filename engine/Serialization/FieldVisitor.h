#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Serialization/FieldAttributes.h"
#include "engine/Serialization/FieldType.h"

namespace Engine {

// A number field seen through its kind, so that one virtual call serves every width.
struct NumberRef {
    void* Address = nullptr;
    NumberKind Kind = NumberKind::Int32;
    bool IsEnum = false;

    template <class T>
    static NumberRef Of(T& value) {
        if constexpr (std::is_enum_v<T>) {
            NumberRef ref = Of(reinterpret_cast<std::underlying_type_t<T>&>(value));
            ref.IsEnum = true;
            return ref;
        } else {
            return {&value, KindOf<T>(), false};
        }
    }

    template <class T>
    static constexpr NumberKind KindOf() {
        return Detail::NumberKindOf<T>();
    }
};

// A reference field (Ref<T>) seen without its T: readers set it only to an object of a fitting type.
struct ReferenceSlot {
    void* Address = nullptr;
    Object* (*Get)(void* address) = nullptr;
    // Stores the object if it is of the field's type; returns whether it was stored.
    bool (*Set)(void* address, Object* object) = nullptr;
    const std::type_info* TargetType = nullptr;

    template <class T>
    static ReferenceSlot Of(Ref<T>& ref) {
        return {&ref, [](void* a) -> Object* { return static_cast<Ref<T>*>(a)->Get(); },
                [](void* a, Object* o) {
                    T* typed = o != nullptr ? dynamic_cast<T*>(o) : nullptr;
                    *static_cast<Ref<T>*>(a) = typed;
                    return o == nullptr || typed != nullptr;
                },
                &typeid(T)};
    }
};

// Visits the fields of a record or component, one field at a time, in declaration order. JSON
// reading, JSON writing and copying are visitors. Each serializable type lists its fields once:
//
//     template <class V> void Fields(V& v) { Base::Fields(v); v("_value", _value); }
//
// (components override `void Fields(FieldVisitor& v)` in the same way). A std::shared_ptr to a record
// is visited as the record; reading creates it when it is empty. A record may have
// `void OnBeforeSerialize()` and `void OnAfterDeserialize()`, called around writing and after reading.
//
// Within an array, fields are visited with a null name.
//
// A field may carry attributes for the balance-sheet importer (`v("Translations", Translations,
// RepetitiveTableValuesAttribute{2, false})`), and a record may declare its own first thing in its
// Fields (`v.Attributes(TableSheetNameAttribute{"Constants"})`); see FieldAttributes.h.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual bool IsReading() const = 0;

    virtual void VisitBool(const char* name, bool& value) = 0;
    virtual void VisitNumber(const char* name, NumberRef number) = 0;
    virtual void VisitString(const char* name, std::string& value) = 0;
    virtual void VisitReference(const char* name, ReferenceSlot slot) = 0;

    // Returns false when the reader has no such object: the record's fields are then left as they are
    // and EndObject is not called.
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    // `size` is the element count: the writer reads it, the reader sets it. Returns false when the
    // reader has no such array (the field keeps its value; EndArray is not called).
    virtual bool BeginArray(const char* name, std::size_t& size) = 0;
    virtual void EndArray() = 0;

    // Every field is offered here first, with its C++ type and its attributes: a visitor that builds
    // values from their types (the sheet importer) returns true and the calls above are not made for
    // it. The JSON reader, the writer and copying keep the default.
    virtual bool VisitField(const char* /*name*/, FieldRef /*field*/, const FieldAttributes& /*attributes*/) {
        return false;
    }
    // The attributes a record declares for its own type.
    virtual void VisitTypeAttributes(const TypeAttributes& /*attributes*/) {}

    template <class T, class... A>
    void operator()(const char* name, T& value, const A&... attributes);

    template <class... A>
    void Attributes(const A&... attributes) {
        TypeAttributes type;
        (type.Add(attributes), ...);
        VisitTypeAttributes(type);
    }
};

namespace Detail {

template <class T>
concept HasBeforeSerialize = requires(T& t) {
    t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
    t.OnAfterDeserialize();
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
void VisitRecord(FieldVisitor& v, const char* name, T& record) {
    if (!v.BeginObject(name)) {
        return;
    }
    if constexpr (HasBeforeSerialize<T>) {
        if (!v.IsReading()) {
            record.OnBeforeSerialize();
        }
    }
    record.Fields(v);
    v.EndObject();
    if constexpr (HasAfterDeserialize<T>) {
        if (v.IsReading()) {
            record.OnAfterDeserialize();
        }
    }
}

template <class Vec, std::size_t N>
void VisitVector(FieldVisitor& v, const char* name, Vec& vec) {
    static constexpr const char* kAxes[] = {"x", "y", "z", "w"};
    if (!v.BeginObject(name)) {
        return;
    }
    for (std::size_t i = 0; i < N; ++i) {
        v.VisitNumber(kAxes[i], NumberRef::Of(vec[static_cast<typename Vec::length_type>(i)]));
    }
    v.EndObject();
}

}  // namespace Detail

template <class T, class... A>
void FieldVisitor::operator()(const char* name, T& value, const A&... attributes) {
    FieldAttributes fieldAttributes;
    (fieldAttributes.Add(attributes), ...);
    if (VisitField(name, FieldRef{&value, &FieldTypeOf<T>()}, fieldAttributes)) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        VisitBool(name, value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        VisitNumber(name, NumberRef::Of(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        VisitString(name, value);
    } else if constexpr (Detail::IsRef<T>::value) {
        VisitReference(name, ReferenceSlot::Of(value));
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        Detail::VisitVector<T, 2>(*this, name, value);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        Detail::VisitVector<T, 3>(*this, name, value);
    } else if constexpr (std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) {
        Detail::VisitVector<T, 4>(*this, name, value);
    } else if constexpr (Detail::IsSharedRecord<T>::value) {
        // A shared record (one that others hold too): read into the existing one, or a new one.
        using Record = typename T::element_type;
        if (value == nullptr) {
            if (!IsReading()) {
                Record defaults;
                Detail::VisitRecord(*this, name, defaults);
                return;
            }
            value = std::make_shared<Record>();
        }
        Detail::VisitRecord(*this, name, *value);
    } else if constexpr (Detail::IsVector<T>::value) {
        std::size_t size = value.size();
        if (!BeginArray(name, size)) {
            return;
        }
        if (IsReading()) {
            value.resize(size);
        }
        for (auto& element : value) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool copy = element;
                VisitBool(nullptr, copy);
                element = copy;
            } else {
                (*this)(nullptr, element);
            }
        }
        EndArray();
    } else if constexpr (Detail::IsStdArray<T>::value) {
        std::size_t size = value.size();
        if (!BeginArray(name, size)) {
            return;
        }
        // A stored array of another length fills what fits; the rest keeps its values.
        for (std::size_t i = 0; i < value.size() && i < size; ++i) {
            (*this)(nullptr, value[i]);
        }
        EndArray();
    } else {
        static_assert(Detail::HasFields<T>,
                      "a field type must be a number, bool, string, Ref, glm vector, "
                      "std::vector, std::array or a record with Fields()");
        Detail::VisitRecord(*this, name, value);
    }
}

}  // namespace Engine
