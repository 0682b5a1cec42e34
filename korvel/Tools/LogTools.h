#pragma once

#include <fmt/format.h>

#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Korvel::Tools {

// Turns values into readable log text; collections become "vector of int: {1, 2}".
class LogTools {
  public:
    // A string stays as it is and any other single value becomes its text. A collection becomes,
    // with names: its type name, " of " and the item type's name (unless the collection's name
    // already holds it), ": ", then "{" and the items' texts separated by ", " (absent items, null
    // pointers, skipped) and "}"; without names only the braces part. A collection with no present
    // item gives "Empty <type> of <item type>".
    template <class T>
    static std::string ParseIfEnumerable(const T& message, bool addCollectionName) {
        if constexpr (IsText<T>) {
            return std::string(std::string_view(message));
        } else if constexpr (std::ranges::input_range<const T>) {
            return CollectionText(message, addCollectionName);
        } else {
            return ItemText(message);
        }
    }

    template <class T>
    static std::string ToCollectionString(const T& collection, bool addCollectionName) {
        return ParseIfEnumerable(collection, addCollectionName);
    }

  private:
    template <class T>
    static constexpr bool IsText = std::is_convertible_v<const T&, std::string_view>;

    template <class T>
    static constexpr bool IsPointerLike = std::is_pointer_v<T> || requires(const T& p) {
        typename T::element_type;
        {static_cast<bool>(p)};
        *p;
    };

    // The name of a type without namespaces and template arguments: "vector", "int", "string".
    static std::string ShortName(const std::type_info& type);

    template <class T>
    static bool IsAbsent(const T& item) {
        if constexpr (IsPointerLike<T>) {
            return !static_cast<bool>(item);
        } else {
            return false;
        }
    }

    template <class T>
    static std::string ItemText(const T& item) {
        if constexpr (IsText<T>) {
            return std::string(std::string_view(item));
        } else if constexpr (IsPointerLike<T>) {
            return ItemText(*item);
        } else if constexpr (fmt::is_formattable<T>::value) {
            return fmt::format("{}", item);
        } else {
            return ShortName(typeid(T));
        }
    }

    template <class C>
    static std::string CollectionText(const C& collection, bool addCollectionName) {
        using Item = std::remove_cvref_t<std::ranges::range_reference_t<const C>>;
        const std::string collectionName = ShortName(typeid(C));
        const std::string itemName = ShortName(typeid(Item));
        std::string text;
        bool first = true;
        for (const auto& item : collection) {
            if (IsAbsent(item)) {
                continue;
            }
            if (first) {
                if (addCollectionName) {
                    text += collectionName;
                    if (collectionName.find(itemName) == std::string::npos) {
                        text += " of " + itemName;
                    }
                    text += ": ";
                }
                text += "{";
                first = false;
            } else {
                text += ", ";
            }
            text += ItemText(item);
        }
        if (first) {
            return "Empty " + collectionName + " of " + itemName;
        }
        return text + "}";
    }
};

}  // namespace Korvel::Tools
