// One cell's text converted to each kind of field the balance records hold: numbers of every width,
// flags, texts, the game's enumerations, and lists of them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Serialization/FieldVisitor.h"
#include "fuzz/FuzzSupport.h"
#include "game/Enums/GameParamType.h"
#include "game/Model/House/HouseType.h"
#include "sheetloom/BalanceParse/EntityConverter.h"

using Sheetloom::BalanceParse::EntityConverter;

namespace {

template <class T>
void ConvertTo(std::string_view text) {
    T value{};
    EntityConverter::Convert(Engine::FieldTypeOf<T>(), text, &value);
    EntityConverter::ToText(Engine::FieldTypeOf<T>(), &value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Prepare();
    const std::string input = Fuzz::Text(data, size);
    const std::string_view text = input;
    ConvertTo<std::int8_t>(text);
    ConvertTo<std::int32_t>(text);
    ConvertTo<std::int64_t>(text);
    ConvertTo<std::uint8_t>(text);
    ConvertTo<std::uint64_t>(text);
    ConvertTo<float>(text);
    ConvertTo<double>(text);
    ConvertTo<bool>(text);
    ConvertTo<std::string>(text);
    ConvertTo<Game::Enums::GameParamType>(text);
    ConvertTo<Game::Model::House::HouseType>(text);
    ConvertTo<std::vector<float>>(text);
    ConvertTo<std::vector<std::int32_t>>(text);
    ConvertTo<std::vector<std::string>>(text);
    ConvertTo<std::vector<Game::Model::House::HouseType>>(text);
    EntityConverter::TryParseFloat(text);
    // An empty cell is no text at all.
    std::int32_t none = 0;
    EntityConverter::Convert(Engine::FieldTypeOf<std::int32_t>(), std::nullopt, &none);
    return 0;
}
