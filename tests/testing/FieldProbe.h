/*
 * Two visitors let a test work on a record through its Fields() method without naming its members
 * in code: one collects field names, the other overwrites a double chosen by name. Each has a
 * static function that builds the visitor, hands it to Fields() and is done when that returns.
 * Both answer false to BeginObject and BeginArray, which keeps them at the record's own level.
 */
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"

namespace Testing {

// Records the names of a record's own fields in the order its Fields() visits them; nested
// records and arrays are named but not entered.
class FieldNamesProbe final : public Engine::FieldVisitor {
  public:
    template <class T>
    static std::vector<std::string> Of(T& record) {
        FieldNamesProbe probe;
        record.Fields(probe);
        return probe._names;
    }

    // The probe presents itself as a writer, and none of its visits changes the value it is given.
    bool IsReading() const override { return false; }
    void VisitBool(const char* name, bool&) override { _names.emplace_back(name); }
    void VisitNumber(const char* name, Engine::NumberRef) override { _names.emplace_back(name); }
    void VisitString(const char* name, std::string&) override { _names.emplace_back(name); }
    void VisitReference(const char* name, Engine::ReferenceSlot) override { _names.emplace_back(name); }
    bool BeginObject(const char* name) override {
        _names.emplace_back(name);
        return false;
    }
    void EndObject() override {}
    bool BeginArray(const char* name, std::size_t&) override {
        _names.emplace_back(name);
        return false;
    }
    void EndArray() override {}

  private:
    std::vector<std::string> _names;
};

// Reads one double field of a record as a loaded record would carry it, leaving the rest alone.
class DoubleFieldLoader final : public Engine::FieldVisitor {
  public:
    // A name that matches no double field leaves the record as it was and reports nothing.
    template <class T>
    static void Load(T& record, std::string name, double value) {
        DoubleFieldLoader loader(std::move(name), value);
        record.Fields(loader);
    }

    bool IsReading() const override { return true; }
    void VisitBool(const char*, bool&) override {}
    void VisitNumber(const char* name, Engine::NumberRef number) override {
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined. The kind is checked before the cast, since writing a double through the
        // address of a smaller number would overrun it.
        if (name != nullptr && _name == name && number.Kind == Engine::NumberKind::Double) {
            *static_cast<double*>(number.Address) = _value;
        }
    }
    void VisitString(const char*, std::string&) override {}
    void VisitReference(const char*, Engine::ReferenceSlot) override {}
    bool BeginObject(const char*) override { return false; }
    void EndObject() override {}
    bool BeginArray(const char*, std::size_t&) override { return false; }
    void EndArray() override {}

  private:
    DoubleFieldLoader(std::string name, double value) : _name(std::move(name)), _value(value) {}

    std::string _name;
    double _value;
};

}  // namespace Testing
