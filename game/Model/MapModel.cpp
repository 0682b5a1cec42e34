/*
 * Puts a level's map in place from its template, passes it the frame updates and takes it down
 * again. InitView makes the copy the model's view, which Update and Destroy then work on; both
 * skip the map when there is none.
 */
#include "game/Model/MapModel.h"

#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Resources/Resources.h"
#include "game/MainGame.h"
#include "korvel/Tools/ExtensionMethods/EngineExtensionMethods.h"

namespace Game::Model {

namespace Ext = Korvel::Tools::ExtensionMethods;

Korvel::Model::BaseModel& MapModel::Init() {
    return BaseModel::Init();
}

void MapModel::InitView(int id) {
    const std::string path = fmt::format(kMapPathFormat, id);
    const Engine::GameObject* root = Engine::Resources::LoadTemplate(path);
    const View::MapView* map = root != nullptr ? root->GetComponent<View::MapView>() : nullptr;
    // A null root is left out here: then the template itself is absent, not its component.
    if (root != nullptr && map == nullptr) {
        Engine::Log::Error("Map '{}' has no MapView on its root object", path);
    }
    if (map != nullptr) {
        // The map is copied afresh at every start of its level: its first copy already keeps the
        // plan that the restarts copy from.
        root->MarkCopiedOften();
    }
    View::MapView* copy = Ext::Copy(map, nullptr, "", true);
    // Leaving before SetView keeps whatever view the model held until now.
    if (copy == nullptr) {
        return;
    }
    // The model holds the new map before the map's own Init runs.
    SetView(copy);
    copy->Init(MainGame::Root());
}

void MapModel::Update(float deltaTime) {
    if (View::MapView* view = View()) {
        view->UpdateMe(deltaTime);
    }
    BaseModel::Update(deltaTime);
}

void MapModel::Destroy() {
    if (View::MapView* view = View()) {
        Ext::DestroyGO(view);
    }
}

}  // namespace Game::Model
