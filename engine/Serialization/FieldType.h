#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Core/EnumInfo.h"

namespace Engine {

class FieldVisitor;

// The kinds of number a field can hold. Readers check the range of the kind before they store.
enum class NumberKind : int32_t { Int8, Int16, Int32, Int64, UInt8, UInt16, UInt32, UInt64, Float, Double };

// What a field's C++ type is, for visitors that build values from text rather than copying them
// (the balance-sheet importer). Other kinds: references, vectors and matrices, lists of bools.
enum class FieldKind : int32_t { Bool, Number, Enum, String, List, Array, Record, Other };

struct EnumValueName {
    std::int64_t Value;
    std::string_view Name;
};

// Include FieldVisitor.h to use FieldTypeOf: a record's Fields() are instantiated with the visitor.
//
// One field type seen without its C++ type: what it is and how to build a value of it in place.
// Every operation takes the field's address; the ones a kind does not have are null.
struct FieldType {
    FieldKind Kind = FieldKind::Other;
    // The type's full C++ name ("float", "Game::Model::House::HouseType"), for messages.
    std::string (*FullName)() = nullptr;
    // Number: its kind; Enum: the kind of its underlying type.
    NumberKind Number = NumberKind::Int32;
    // Enum: the declared values in declaration order (empty for an enum without EnumInfo).
    std::span<const EnumValueName> EnumValues;

    // List and Array: the element type; Array: its fixed length.
    const FieldType* Element = nullptr;
    std::size_t ArrayLength = 0;
    std::size_t (*Count)(const void* field) = nullptr;
    void (*Resize)(void* field, std::size_t count) = nullptr;  // List only
    void* (*ElementAt)(void* field, std::size_t index) = nullptr;

    // Record: the record itself (null for an empty shared record), its fields, and its after-import
    // hook when it has one (`void OnParsed()`).
    void* (*RecordOf)(void* field) = nullptr;
    void (*VisitFields)(void* record, FieldVisitor& visitor) = nullptr;
    void (*OnParsed)(void* record) = nullptr;

    // A class (not a string) with a constructor taking one string, and a type that is not a number
    // with one taking one float: builds the value from it. Whatever the constructor throws passes on.
    void (*FromString)(void* field, const std::string& text) = nullptr;
    void (*FromFloat)(void* field, float value) = nullptr;
    // Stores a value built by the type's default constructor.
    void (*Reset)(void* field) = nullptr;
};

// A field: its address and its type.
struct FieldRef {
    void* Address = nullptr;
    const FieldType* Type = nullptr;
};

namespace Detail {

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};
template <class T>
concept HasOnParsed = requires(T& t) {
    t.OnParsed();
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsSharedRecord : std::false_type {};
template <class T>
struct IsSharedRecord<std::shared_ptr<T>> : std::true_type {};
// std::vector<bool> hands out no element addresses, so it is no list here.
template <class T>
struct IsElementList : std::false_type {};
template <class T, class A>
struct IsElementList<std::vector<T, A>> : std::bool_constant<!std::is_same_v<T, bool>> {};
template <class T>
struct IsSharedFieldsRecord : std::false_type {};
template <class T>
struct IsSharedFieldsRecord<std::shared_ptr<T>> : std::bool_constant<HasFields<T>> {};

std::string DemangledName(const std::type_info& type);
std::string NumberKindName(NumberKind kind);

template <class T>
std::string FullNameOf() {
    return DemangledName(typeid(T));
}

template <class T>
constexpr NumberKind NumberKindOf() {
    if constexpr (std::is_same_v<T, float>)
        return NumberKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        return NumberKind::Double;
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 1)
        return NumberKind::Int8;
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 2)
        return NumberKind::Int16;
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 4)
        return NumberKind::Int32;
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 8)
        return NumberKind::Int64;
    else if constexpr (sizeof(T) == 1)
        return NumberKind::UInt8;
    else if constexpr (sizeof(T) == 2)
        return NumberKind::UInt16;
    else if constexpr (sizeof(T) == 4)
        return NumberKind::UInt32;
    else
        return NumberKind::UInt64;
}

template <class E>
constexpr auto MakeEnumValueNames() {
    if constexpr (ReflectedEnum<E>) {
        constexpr auto& entries = EnumInfo<E>::Entries;
        std::array<EnumValueName, entries.size()> names{};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            names[i] = {static_cast<std::int64_t>(entries[i].Value), entries[i].Name};
        }
        return names;
    } else {
        return std::array<EnumValueName, 0>{};
    }
}
template <class E>
inline constexpr auto kEnumValueNames = MakeEnumValueNames<E>();

template <class T>
constexpr FieldType MakeFieldType();

template <class T>
inline constexpr FieldType kFieldType = MakeFieldType<T>();

template <class T>
constexpr FieldType MakeFieldType() {
    FieldType type;
    type.FullName = &FullNameOf<T>;
    if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>) {
        if constexpr (IsSharedRecord<T>::value) {
            type.Reset = [](void* f) { *static_cast<T*>(f) = std::make_shared<typename T::element_type>(); };
        } else {
            type.Reset = [](void* f) { *static_cast<T*>(f) = T{}; };
        }
    }
    if constexpr (std::is_same_v<T, bool>) {
        type.Kind = FieldKind::Bool;
    } else if constexpr (std::is_arithmetic_v<T>) {
        type.Kind = FieldKind::Number;
        type.Number = NumberKindOf<T>();
        type.FullName = [] { return NumberKindName(NumberKindOf<T>()); };
    } else if constexpr (std::is_enum_v<T>) {
        type.Kind = FieldKind::Enum;
        type.Number = NumberKindOf<std::underlying_type_t<T>>();
        type.EnumValues = kEnumValueNames<T>;
    } else if constexpr (std::is_same_v<T, std::string>) {
        type.Kind = FieldKind::String;
        type.FullName = [] { return std::string("std::string"); };
    } else if constexpr (IsElementList<T>::value) {
        type.Kind = FieldKind::List;
        type.Element = &kFieldType<typename T::value_type>;
        type.Count = [](const void* f) { return static_cast<const T*>(f)->size(); };
        type.Resize = [](void* f, std::size_t n) { static_cast<T*>(f)->resize(n); };
        type.ElementAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
    } else if constexpr (IsStdArray<T>::value) {
        type.Kind = FieldKind::Array;
        type.Element = &kFieldType<typename T::value_type>;
        type.ArrayLength = std::tuple_size_v<T>;
        type.Count = [](const void*) { return std::tuple_size_v<T>; };
        type.ElementAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
    } else if constexpr (IsSharedFieldsRecord<T>::value) {
        using R = typename T::element_type;
        type.Kind = FieldKind::Record;
        type.FullName = &FullNameOf<R>;
        type.RecordOf = [](void* f) -> void* { return static_cast<T*>(f)->get(); };
        type.VisitFields = [](void* r, FieldVisitor& v) { static_cast<R*>(r)->Fields(v); };
        if constexpr (HasOnParsed<R>) {
            type.OnParsed = [](void* r) { static_cast<R*>(r)->OnParsed(); };
        }
    } else if constexpr (HasFields<T>) {
        type.Kind = FieldKind::Record;
        type.RecordOf = [](void* f) { return f; };
        type.VisitFields = [](void* r, FieldVisitor& v) { static_cast<T*>(r)->Fields(v); };
        if constexpr (HasOnParsed<T>) {
            type.OnParsed = [](void* r) { static_cast<T*>(r)->OnParsed(); };
        }
    }
    // A declared constructor only: C++ would also build an aggregate from its first member.
    if constexpr (std::is_class_v<T> && !std::is_aggregate_v<T> && !std::is_same_v<T, std::string> &&
                  std::is_constructible_v<T, const std::string&> && std::is_move_assignable_v<T>) {
        type.FromString = [](void* f, const std::string& text) { *static_cast<T*>(f) = T(text); };
    }
    if constexpr (std::is_class_v<T> && !std::is_aggregate_v<T> && !IsVector<T>::value &&
                  !IsStdArray<T>::value && !IsSharedRecord<T>::value && std::is_constructible_v<T, float> &&
                  std::is_move_assignable_v<T>) {
        type.FromFloat = [](void* f, float value) { *static_cast<T*>(f) = T(value); };
    }
    return type;
}

}  // namespace Detail

// The type of fields of type T.
template <class T>
constexpr const FieldType& FieldTypeOf() {
    return Detail::kFieldType<T>;
}

}  // namespace Engine
