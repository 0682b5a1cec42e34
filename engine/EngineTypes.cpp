/*
 * Ties the text names of the engine's types to their C++ classes, in one function that fills two
 * static registries. Component classes go to ComponentRegistry and asset classes to Resources,
 * each passed as a template argument beside its string. Nothing is kept here, so the function has
 * to run before a type is looked up by name.
 */
#include "engine/EngineTypes.h"

#include "engine/Audio/AudioSource.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/SphereCollider.h"
#include "engine/Render/Animation.h"
#include "engine/Render/AnimationClip.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/EventTrigger.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/TextLabel.h"

namespace Engine {

void RegisterEngineTypes() {
    // The string does not follow a rename of the class. BoxCollider's TypeName() returns the same
    // text as its entry below, so change such a pair together.
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<TextLabel>("TextLabel");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<EventTrigger>("EventTrigger");
    ComponentRegistry::Register<EventSystem>("EventSystem");

    // Collider has no entry of its own: it is abstract, so only its concrete shapes are listed.
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<Animation>("Animation");
    Resources::RegisterAssetType<Mesh>("Mesh");
    Resources::RegisterAssetType<Material>("Material");
    Resources::RegisterAssetType<AnimationClip>("AnimationClip");
}

}  // namespace Engine
