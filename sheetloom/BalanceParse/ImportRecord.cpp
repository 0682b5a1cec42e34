/*
 * Gives the importer and exporter a record's fields and attributes without knowing its C++ type.
 * Both queries run the record's VisitFields with a FieldCollector, once per call and without
 * caching, so callers in loops should keep the result. The collected fields refer to addresses
 * inside the record and go stale when it is moved or destroyed.
 */
#include "sheetloom/BalanceParse/ImportRecord.h"

#include <cassert>

#include "engine/Resources/Asset.h"
#include "korvel/Tools/IParsable.h"

namespace Sheetloom::BalanceParse {
namespace {

// Lists a record's fields and attributes without touching them.
class FieldCollector final : public Engine::FieldVisitor {
  public:
    Engine::TypeAttributes Type;
    std::vector<RecordField> Fields;

    bool IsReading() const override { return false; }
    void VisitBool(const char*, bool&) override {}
    void VisitNumber(const char*, Engine::NumberRef) override {}
    void VisitString(const char*, std::string&) override {}
    void VisitReference(const char*, Engine::ReferenceSlot) override {}
    bool BeginObject(const char*) override { return false; }
    void EndObject() override {}
    bool BeginArray(const char*, std::size_t&) override { return false; }
    void EndArray() override {}

    bool VisitField(const char* name, Engine::FieldRef field,
                    const Engine::FieldAttributes& attributes) override {
        // A std::string must not be built from a null pointer, so an unnamed field gets an empty
        // name.
        Fields.push_back({name != nullptr ? name : "", field, attributes});
        return true;
    }
    void VisitTypeAttributes(const Engine::TypeAttributes& attributes) override {
        // A derived record's own attributes win over its base's.
        if (!attributes.TableSheetName.empty()) {
            Type.TableSheetName = attributes.TableSheetName;
        }
        // Once a base class has set SkipTable, a derived one cannot clear it.
        Type.SkipTable = Type.SkipTable || attributes.SkipTable;
    }
};

FieldCollector Collect(const ImportRecord& record) {
    FieldCollector collector;
    // An empty record yields no fields and default attributes, so callers can query one without
    // checking it first.
    if (record.Address != nullptr && record.VisitFields != nullptr) {
        record.VisitFields(record.Address, collector);
    }
    return collector;
}

}  // namespace

ImportRecord ImportRecord::Of(Engine::Asset& asset) {
    ImportRecord record{
        &asset, [](void* r, Engine::FieldVisitor& v) { static_cast<Engine::Asset*>(r)->Fields(v); }, nullptr};
    if (dynamic_cast<Korvel::Tools::IParsable*>(&asset) != nullptr) {
        // Without captures the lambda converts to a plain function pointer, so it repeats the cast
        // itself. The void pointer was made from an Engine::Asset pointer and has to be cast back
        // to exactly that type before the dynamic_cast.
        record.OnParsed = [](void* r) {
            dynamic_cast<Korvel::Tools::IParsable*>(static_cast<Engine::Asset*>(r))->OnParsed();
        };
    }
    return record;
}

ImportRecord ImportRecord::Of(Engine::FieldRef field) {
    assert(field.Type->Kind == Engine::FieldKind::Record);
    return {field.Type->RecordOf(field.Address), field.Type->VisitFields, field.Type->OnParsed};
}

Engine::TypeAttributes ImportRecord::Attributes() const {
    return Collect(*this).Type;
}

std::vector<RecordField> ImportRecord::Fields() const {
    return Collect(*this).Fields;
}

}  // namespace Sheetloom::BalanceParse
