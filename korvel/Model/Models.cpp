/*
 * Keeps the models in one list whose places are emptied on removal, not erased, so indices stay
 * valid for walks in progress and for the list of free places. Register decides on refusal first,
 * then initialises, then stores the model; Start and Update visit the places in order and pass
 * over empty ones.
 */
#include "korvel/Model/Models.h"

#include "engine/Core/Log.h"

namespace Korvel::Model {

int Models::Find(std::type_index key) {
    for (size_t i = 0; i < _models.size(); ++i) {
        if (_models[i].Model != nullptr && _models[i].Key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<BaseModel> Models::Register(std::type_index key, std::string_view typeName,
                                            std::shared_ptr<BaseModel> model, bool overwriteExisting,
                                            bool init) {
    if (model == nullptr) {
        Engine::Log::Error("Can't add a null model of type {} to Models", typeName);
        return nullptr;
    }
    // Tested before Init, so a model refused here is left uninitialised.
    if (!overwriteExisting && Find(key) >= 0) {
        Engine::Log::Error("Model of type {} is already added to Models", typeName);
        return nullptr;
    }
    if (init) {
        model->Init();
    }
    // Init may have registered other models: look the key up again.
    if (const int index = Find(key); index >= 0) {
        _models[static_cast<size_t>(index)].Model = model;
    } else if (!_freePlaces.empty()) {
        // Last freed, first reused: after places 1 and then 3 are freed, the next new key takes 3.
        const size_t place = _freePlaces.back();
        _freePlaces.pop_back();
        _models[place] = {key, model};
    } else {
        _models.push_back({key, model});
    }
    return model;
}

void Models::Start() {
    for (size_t i = 0; i < _models.size(); ++i) {
        // Held while it runs, so a model that removes itself finishes its call.
        const std::shared_ptr<BaseModel> model = _models[i].Model;
        if (model != nullptr) {
            model->Start();
        }
    }
}

void Models::Update(float deltaTime) {
    for (size_t i = 0; i < _models.size(); ++i) {
        const std::shared_ptr<BaseModel> model = _models[i].Model;
        if (model != nullptr) {
            model->Update(deltaTime);
        }
    }
}

void Models::Clear() {
    // Moved out first: a model's destructor may reach the registry.
    std::vector<Entry> models = std::move(_models);
    // The standard does not promise that a moved-from vector is empty, hence the clear; the models
    // are released at the closing brace, when look-ups no longer find them.
    _models.clear();
    _freePlaces.clear();
}

}  // namespace Korvel::Model
