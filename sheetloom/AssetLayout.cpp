/*
 * Builds an asset's JSON text while the asset visits its own fields, collecting values in
 * short-lived JsonWriters. _depth counts the objects and arrays open inside the current value: at
 * 0 a finished value goes to Put, which lays it out as a member or a list element, and above 0 it
 * only adds to the writer. A list that is itself a member never enters a writer; _inList marks it,
 * and its elements are laid out singly.
 */
#include "sheetloom/AssetLayout.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/Asset.h"
#include "engine/Serialization/JsonWriter.h"

namespace Sheetloom {
namespace {

using Json = nlohmann::ordered_json;

// One line: {"key": value, ...} and [a, b].
std::string Inline(const Json& value) {
    // Containers are walked by hand because dump() without an indent puts no blanks after colons
    // and commas.
    if (value.is_object()) {
        std::string text = "{";
        for (auto it = value.begin(); it != value.end(); ++it) {
            text += (it == value.begin() ? "" : ", ") + Json(it.key()).dump() + ": " + Inline(*it);
        }
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i) {
            text += (i == 0 ? "" : ", ") + Inline(value[i]);
        }
        return text + "]";
    }
    return value.dump();
}

}  // namespace

AssetLayout::AssetLayout() = default;
AssetLayout::~AssetLayout() = default;

std::string AssetLayout::Of(Engine::Asset& asset) {
    AssetLayout layout;
    layout._text = "{\n";
    std::string type(asset.TypeName());
    layout.VisitString("$type", type);
    asset.Fields(layout);
    layout._text += layout._firstMember ? "}\n" : "\n}\n";
    return std::move(layout._text);
}

Engine::JsonWriter& AssetLayout::ValueWriter() {
    if (_value == nullptr) {
        _value = std::make_unique<Engine::JsonWriter>();
    }
    return *_value;
}

void AssetLayout::BeginMember(const char* name) {
    _text += _firstMember ? "  " : ",\n  ";
    _text += Json(name != nullptr ? name : "").dump() + ": ";
    _firstMember = false;
}

void AssetLayout::Put(const char* name) {
    if (_inList) {
        _text += _firstElement ? "[\n    " : ",\n    ";
        _firstElement = false;
    } else {
        BeginMember(name);
    }
    _text += Inline(_value->Result());
    _value.reset();
}

void AssetLayout::VisitBool(const char* name, bool& value) {
    // At depth 0 the value is the writer's root and has no name there; Put writes the name into
    // the text instead.
    ValueWriter().VisitBool(_depth > 0 ? name : nullptr, value);
    if (_depth == 0) {
        Put(name);
    }
}

void AssetLayout::VisitNumber(const char* name, Engine::NumberRef number) {
    ValueWriter().VisitNumber(_depth > 0 ? name : nullptr, number);
    if (_depth == 0) {
        Put(name);
    }
}

void AssetLayout::VisitString(const char* name, std::string& value) {
    ValueWriter().VisitString(_depth > 0 ? name : nullptr, value);
    if (_depth == 0) {
        Put(name);
    }
}

void AssetLayout::VisitReference(const char* name, Engine::ReferenceSlot slot) {
    ValueWriter().VisitReference(_depth > 0 ? name : nullptr, slot);
    if (_depth == 0) {
        Put(name);
    }
}

bool AssetLayout::BeginObject(const char* name) {
    if (_depth == 0) {
        // EndObject gets no name, so the one Put will need is kept from here.
        _name = name != nullptr ? name : "";
    }
    ValueWriter().BeginObject(_depth > 0 ? name : nullptr);
    ++_depth;
    return true;
}

void AssetLayout::EndObject() {
    _value->EndObject();
    if (--_depth == 0) {
        Put(_name.c_str());
    }
}

bool AssetLayout::BeginArray(const char* name, std::size_t& size) {
    if (_depth == 0 && !_inList) {
        // A list member: its elements are laid out one per line as they come.
        BeginMember(name);
        _inList = true;
        _firstElement = true;
        return true;
    }
    // An array that is itself a list element goes through the writer: the member [[1, 2], [3]]
    // takes one line for [1, 2] and one for [3].
    if (_depth == 0) {
        _name.clear();
    }
    ValueWriter().BeginArray(_depth > 0 ? name : nullptr, size);
    ++_depth;
    return true;
}

void AssetLayout::EndArray() {
    if (_depth == 0) {
        // Put writes the opening bracket with the first element, so an empty list has none yet and
        // gets both brackets here.
        _text += _firstElement ? "[]" : "\n  ]";
        _inList = false;
        return;
    }
    _value->EndArray();
    if (--_depth == 0) {
        Put(_name.c_str());
    }
}

}  // namespace Sheetloom
