#pragma once

#include <memory>
#include <string>

#include "engine/Serialization/FieldVisitor.h"

namespace Engine {
class Asset;
class JsonWriter;
}  // namespace Engine

namespace Sheetloom {

// An asset's JSON text in the layout people read and diff: "$type" first, then one member per line,
// and one line per element of a list; within a line, a blank after each colon and comma. The text is
// laid out as the fields are visited, so that no more than one member, or one element of a list, is
// ever held as a JSON value: the lists the sheets fill can be as long as the game reads.
class AssetLayout final : public Engine::FieldVisitor {
  public:
    static std::string Of(Engine::Asset& asset);

    ~AssetLayout() override;

    bool IsReading() const override { return false; }
    void VisitBool(const char* name, bool& value) override;
    void VisitNumber(const char* name, Engine::NumberRef number) override;
    void VisitString(const char* name, std::string& value) override;
    void VisitReference(const char* name, Engine::ReferenceSlot slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

  private:
    AssetLayout();

    // The writer of the value under way; a new one for a member or list element of its own.
    Engine::JsonWriter& ValueWriter();
    // Lays out the finished value as a member named `name`, or as the next element of the list.
    void Put(const char* name);
    void BeginMember(const char* name);

    std::string _text;
    std::unique_ptr<Engine::JsonWriter> _value;
    // How deep the visit is inside the value under way (0: between values).
    int _depth = 0;
    bool _inList = false;
    bool _firstMember = true;
    bool _firstElement = true;
    // The member name of the value under way.
    std::string _name;
};

}  // namespace Sheetloom
