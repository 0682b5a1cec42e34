#pragma once

#include <string>
#include <string_view>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {

// Writes fields straight into compact JSON text: the same text, byte for byte, as JsonWriter's value
// written by JsonText::Dump, without building the value first. The text goes into a buffer that the
// caller keeps from one write to the next, so that writing allocates only while the buffer grows.
// References are written as assets ({"asset": "path"}) or null.
class JsonTextWriter final : public FieldVisitor {
  public:
    // Empties `out` and writes into it.
    explicit JsonTextWriter(std::string& out);

    bool IsReading() const override { return false; }
    void VisitBool(const char* name, bool& value) override;
    void VisitNumber(const char* name, NumberRef number) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitReference(const char* name, ReferenceSlot slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

    // Appends `text` as a JSON string, quoted and escaped.
    static void AppendString(std::string& out, std::string_view text);
    // Appends `value` as the JSON library writes a double (null when it is not finite).
    static void AppendDouble(std::string& out, double value);

  private:
    // Starts the next value in the open object or array: the comma before it and its key.
    void Begin(const char* name);
    template <class T>
    void AppendInteger(T value);

    std::string& _out;
    int _depth = 0;
};

}  // namespace Engine
