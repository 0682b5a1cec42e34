#pragma once

#include <string>
#include <string_view>

#include "engine/Core/Ref.h"
#include "korvel/BaseBehaviour.h"

namespace Engine {
class Image;
}

namespace Game::UI {

// Puts the sprite registered under a key in GameResources ("hand", "restart") on an image when the
// image first comes into view, so screens name their pictures by key instead of by file. A key the
// registry has no picture for shows the registry's placeholder, so missing art is plain to see.
class ResourceSprite final : public Korvel::BaseBehaviour {
  public:
    std::string_view TypeName() const override { return "ResourceSprite"; }
    // "_image" (the image; the one on this object when null), "_key".
    void Fields(Engine::FieldVisitor& visitor) override;

    const std::string& Key() const { return _key; }

  protected:
    void Awake() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }

    Engine::Ref<Engine::Image> _image;
    std::string _key;
};

}  // namespace Game::UI
