#pragma once

#include <memory>

#include "engine/Core/Ref.h"
#include "engine/Scene/Transform.h"
#include "game/BackgroundPause.h"
#include "korvel/BaseBehaviour.h"

namespace Game {

namespace Model {
class LoaderModel;
}

// The one scene component that drives the game: it sets the frame pacing, publishes the scene roots
// that maps, units, lines and effects are placed under, and runs the loader and then the game's
// frame: tweens, models, the UI and the developer keys. The game stands still while it is out of
// sight.
class MainGame final : public Korvel::BaseBehaviour {
  public:
    std::string_view TypeName() const override { return "MainGame"; }
    void Fields(Engine::FieldVisitor& visitor) override;

    static Engine::Transform* Root() { return _root.Get(); }
    static Engine::Transform* LineContainer() { return _lineContainerRoot.Get(); }
    static Engine::Transform* UnitContainer() { return _unitContainerRoot.Get(); }
    static Engine::Transform* VfxContainer() { return _vfxContainerRoot.Get(); }
    static bool Active() { return _active; }

    // The loader of this run (tests read its state).
    const std::shared_ptr<Model::LoaderModel>& Loader() const { return _loader; }

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void OnLoaded();

    Engine::Ref<Engine::Transform> _lineContainer;
    Engine::Ref<Engine::Transform> _unitContainer;
    Engine::Ref<Engine::Transform> _vfxContainer;
    std::shared_ptr<Model::LoaderModel> _loader;
    BackgroundPause _backgroundPause;

    static inline Engine::Ref<Engine::Transform> _root;
    static inline Engine::Ref<Engine::Transform> _lineContainerRoot;
    static inline Engine::Ref<Engine::Transform> _unitContainerRoot;
    static inline Engine::Ref<Engine::Transform> _vfxContainerRoot;
    static inline bool _active = true;
};

}  // namespace Game
