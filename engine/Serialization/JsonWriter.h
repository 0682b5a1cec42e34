#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

// Writes a reference field as JSON.
class ReferenceWriter {
  public:
    virtual ~ReferenceWriter() = default;
    virtual void Write(Object* object, const ReferenceSlot& slot, nlohmann::ordered_json& out) = 0;
};

// Writes fields into a JSON object, keys in field order. Floats are written in their shortest form
// that reads back to the same float (0.1f is written 0.1, not 0.10000000149011612).
class JsonWriter final : public FieldVisitor {
  public:
    // Without a reference writer, references are written as assets ({"asset": "path"}) or null.
    explicit JsonWriter(ReferenceWriter* references = nullptr);
    ~JsonWriter() override;

    // The value written so far (an object once a record has been visited).
    const nlohmann::ordered_json& Result() const;

    bool IsReading() const override { return false; }
    void VisitBool(const char* name, bool& value) override;
    void VisitNumber(const char* name, NumberRef number) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitReference(const char* name, ReferenceSlot slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

  private:
    nlohmann::ordered_json& Put(const char* name);

    std::unique_ptr<nlohmann::ordered_json> _root;
    std::vector<nlohmann::ordered_json*> _frames;
    ReferenceWriter* _references;
};

}  // namespace Engine
