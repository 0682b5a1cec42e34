/*
 * Looks up a sprite by key and puts it on an image once, in Awake.
 */
#include "game/UI/ResourceSprite.h"

#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Image.h"
#include "game/GameResourcesTools.h"

namespace Game::UI {

void ResourceSprite::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_image", _image);
    visitor("_key", _key);
}

void ResourceSprite::Awake() {
    // An image set in the data wins; with none there or on this object, nothing happens.
    if (!_image) {
        _image = GetComponent<Engine::Image>();
    }
    if (Engine::Image* image = _image.Get()) {
        image->SetSprite(GameResourcesTools::GetSprite(_key));
    }
}

}  // namespace Game::UI
