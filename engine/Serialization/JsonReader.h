#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

// Turns a reference written in JSON (null, {"ref": id}, {"asset": "path"}) into an object.
class ReferenceResolver {
  public:
    virtual ~ReferenceResolver() = default;
    // Returns the object, or nullptr with `error` set; a JSON null resolves to nullptr without error.
    virtual Object* Resolve(const nlohmann::ordered_json& value, const ReferenceSlot& slot,
                            std::string& error) = 0;
};

// Reads fields from a JSON value. Missing keys keep the constructed values; unknown keys are ignored.
// A value of the wrong type or out of range for its field is refused with one error naming the
// source and the field, and the field keeps its value. Numbers: integer fields take JSON integers
// in range and whole-valued JSON numbers in range (100.0 reads as 100); 2.9, true and "10" are
// refused. Float fields take any JSON number within float range. Enums read as their number.
class JsonReader final : public FieldVisitor {
  public:
    // `source` names the file or key in messages. The resolver may be null: references then read
    // only as null, or as assets from the resource store.
    JsonReader(const nlohmann::ordered_json& root, std::string source, ReferenceResolver* resolver = nullptr);
    ~JsonReader() override;

    bool IsReading() const override { return true; }
    void VisitBool(const char* name, bool& value) override;
    void VisitNumber(const char* name, NumberRef number) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitReference(const char* name, ReferenceSlot slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

    // How many fields were refused.
    int ErrorCount() const { return _errorCount; }

  private:
    struct Frame {
        const nlohmann::ordered_json* Node;
        std::string Name;
        bool IsArray;
        std::size_t Index;
    };

    const nlohmann::ordered_json* Lookup(const char* name);
    std::string FieldPath(const char* name) const;
    void Refuse(const char* name, const std::string& why);

    const nlohmann::ordered_json& _root;
    std::string _source;
    ReferenceResolver* _resolver;
    std::vector<Frame> _frames;
    int _errorCount = 0;
};

}  // namespace Engine
