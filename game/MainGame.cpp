/*
 * Turns the engine's callbacks into the game's loop. Start publishes the containers and starts the
 * loader; Update feeds the loader until it is Finished and from then on runs the game's systems,
 * all on one frame time that is zero during a background pause. LateUpdate serves the UI once
 * loading is over.
 */
#include "game/MainGame.h"

#include "engine/Core/Time.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/Tween/Tweens.h"
#include "game/Cheats.h"
#include "game/Model/GameModel.h"
#include "game/Model/LoaderModel.h"
#include "korvel/Model/Models.h"
#include "korvel/UI/GameUI.h"

namespace Game {

using Korvel::Model::Models;
using Model::LoaderModel;
using Model::LoaderState;

void MainGame::Fields(Engine::FieldVisitor& visitor) {
    BaseBehaviour::Fields(visitor);
    visitor("_lineContainer", _lineContainer);
    visitor("_unitContainer", _unitContainer);
    visitor("_vfxContainer", _vfxContainer);
}

void MainGame::Start() {
    Engine::Time::SetVSyncCount(0);
    Engine::Time::SetTargetFrameRate(60);

    // Published before the loader starts, because models read them through the static getters:
    // GameEffectModel::Start takes VfxContainer().
    _root = &transform();
    _lineContainerRoot = _lineContainer;
    _unitContainerRoot = _unitContainer;
    _vfxContainerRoot = _vfxContainer;

    _loader = Models::Add<LoaderModel>(false, true);
    if (_loader == nullptr) {
        // A loader is registered already (a second main scene): that one runs the game.
        return;
    }
    // Subscribed before Start, so that an event raised while the loader starts is not missed.
    _loader->LoadedEvent.Subscribe(this, &MainGame::OnLoaded);
    _loader->Start();
}

void MainGame::Update() {
    if (!_active || _loader == nullptr) {
        return;
    }
    _backgroundPause.Update();
    // The frame's time was taken before the pause began: the level does not move in it either.
    const float deltaTime = _backgroundPause.Paused() ? 0.0f : Engine::Time::DeltaTime();
    if (_loader->State() != LoaderState::Finished) {
        _loader->Update(deltaTime);
        // Returns even when this very update finished the loading; the game's systems get their
        // first update in the next frame.
        return;
    }
    Engine::Tweens::ManualUpdate(deltaTime, Engine::Time::UnscaledDeltaTime());
    Models::Update(deltaTime);
    Korvel::UI::GameUI::UpdateMe(deltaTime);
    Cheats::Update();
}

void MainGame::LateUpdate() {
    if (_loader == nullptr || _loader->State() != LoaderState::Finished) {
        return;
    }
    Korvel::UI::GameUI::LateUpdateMe();
}

void MainGame::OnLoaded() {
    if (auto game = Models::Get<Model::GameModel>()) {
        game->OnLoaded();
    }
}

}  // namespace Game
