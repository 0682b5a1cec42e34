#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "korvel/Model/BaseModel.h"
#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::Model {

// The registry of the game's models, one per type key, updated by the frame loop in registration
// order. The key is the type argument given at registration, not the model's run-time type.
// An entry registered after a removal takes the freed place in the order (the most recently freed
// place first), and an overwritten entry keeps its place.
class Models {
  public:
    // Registers `model` under T. With `overwriteExisting` false a model already registered under T
    // wins: the call logs, returns null and does not initialise `model`. With `init` the model's Init
    // runs before it is registered.
    template <class T>
    static std::shared_ptr<T> Add(std::shared_ptr<T> model, bool overwriteExisting = false, bool init = true);
    // Makes a new T and registers it as above.
    template <class T>
    static std::shared_ptr<T> Add(bool overwriteExisting = false, bool init = true);

    // The model registered under T if there is one (a given model is then ignored and not
    // initialised); otherwise registers a new T, or the given model.
    template <class T>
    static std::shared_ptr<T> AddIfNotExists(bool init = true);
    template <class T>
    static std::shared_ptr<T> AddIfNotExists(std::shared_ptr<T> model, bool init = true);

    // Whether something is registered under exactly the key T.
    template <class T>
    static bool Has();
    // The first model, in registration order, that is a T or derives from it; null if none. Keys are
    // not looked at.
    template <class T>
    static std::shared_ptr<T> Get();
    // Drops the entry under key T (whichever model it holds) without ending it, and returns `model`;
    // null when nothing is registered under T.
    template <class T>
    static std::shared_ptr<T> Remove(std::shared_ptr<T> model);

    // Start / Update of every registered model, in registration order. A model registered during
    // the walk is reached in the same walk unless it fills a place already passed; a removed one is
    // skipped. Update allocates nothing.
    static void Start();
    static void Update(float deltaTime);

    // Forgets every model (tests, shutdown).
    static void Clear();

  private:
    struct Entry {
        std::type_index Key;
        std::shared_ptr<BaseModel> Model;  // null: a freed place
    };

    static int Find(std::type_index key);
    static std::shared_ptr<BaseModel> Register(std::type_index key, std::string_view typeName,
                                               std::shared_ptr<BaseModel> model, bool overwriteExisting,
                                               bool init);

    static inline std::vector<Entry> _models;
    static inline std::vector<size_t> _freePlaces;
};

template <class T>
std::shared_ptr<T> Models::Add(std::shared_ptr<T> model, bool overwriteExisting, bool init) {
    static_assert(std::is_base_of_v<BaseModel, T>, "models derive from BaseModel");
    return std::static_pointer_cast<T>(
        Register(typeid(T), Tools::TypeNameOf<T>(), std::move(model), overwriteExisting, init));
}

template <class T>
std::shared_ptr<T> Models::Add(bool overwriteExisting, bool init) {
    return Add<T>(std::make_shared<T>(), overwriteExisting, init);
}

template <class T>
std::shared_ptr<T> Models::AddIfNotExists(bool init) {
    if (Has<T>()) {
        return Get<T>();
    }
    return Add<T>(false, init);
}

template <class T>
std::shared_ptr<T> Models::AddIfNotExists(std::shared_ptr<T> model, bool init) {
    if (Has<T>()) {
        return Get<T>();
    }
    return Add<T>(std::move(model), false, init);
}

template <class T>
bool Models::Has() {
    return Find(typeid(T)) >= 0;
}

template <class T>
std::shared_ptr<T> Models::Get() {
    for (const Entry& entry : _models) {
        if (auto model = std::dynamic_pointer_cast<T>(entry.Model)) {
            return model;
        }
    }
    return nullptr;
}

template <class T>
std::shared_ptr<T> Models::Remove(std::shared_ptr<T> model) {
    const int index = Find(typeid(T));
    if (index < 0) {
        return nullptr;
    }
    _models[static_cast<size_t>(index)].Model.reset();
    _freePlaces.push_back(static_cast<size_t>(index));
    return model;
}

}  // namespace Korvel::Model
