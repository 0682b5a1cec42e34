/*
 * Binds the names used for components and assets to their C++ types, in one straight pass at
 * start-up. Engine types go first, then the framework's components, then its two asset types. The
 * function keeps no state and has no branches, so adding a type means adding one line.
 */
#include "korvel/RegisterTypes.h"

#include "engine/EngineTypes.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "korvel/Localization/LocalizationsContainer.h"
#include "korvel/Prefabs.h"
#include "korvel/SafeArea/SafeArea.h"
#include "korvel/Tools/DeactivateOnCreate.h"
#include "korvel/UI/Animations/PositionGuiAnim.h"
#include "korvel/UI/Animations/RotationGuiAnim.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/BaseWindow.h"
#include "korvel/UI/ButtonClickRepeater.h"
#include "korvel/UI/CloseWindowButton.h"
#include "korvel/UI/GameUI.h"
#include "korvel/UI/HUDOverlayContainer.h"
#include "korvel/UI/TextAutoSize.h"
#include "korvel/UI/WindowBack.h"

namespace Korvel {

void RegisterTypes() {
    Engine::RegisterEngineTypes();
    // The registered names carry no namespace: Tools::DeactivateOnCreate is known simply as
    // "DeactivateOnCreate". Renaming a C++ class does not require changing its string, and data
    // that uses the string depends on it staying the same.
    Engine::ComponentRegistry::Register<Tools::DeactivateOnCreate>("DeactivateOnCreate");

    Engine::ComponentRegistry::Register<UI::Animations::ScaleGuiAnim>("ScaleGuiAnim");
    Engine::ComponentRegistry::Register<UI::Animations::PositionGuiAnim>("PositionGuiAnim");
    Engine::ComponentRegistry::Register<UI::Animations::RotationGuiAnim>("RotationGuiAnim");
    Engine::ComponentRegistry::Register<UI::GameUI>("GameUI");
    Engine::ComponentRegistry::Register<UI::BaseWindow>("BaseWindow");
    Engine::ComponentRegistry::Register<UI::HUDOverlayContainer>("HUDOverlayContainer");
    Engine::ComponentRegistry::Register<UI::WindowBack>("WindowBack");
    Engine::ComponentRegistry::Register<UI::BaseButton>("BaseButton");
    Engine::ComponentRegistry::Register<UI::CloseWindowButton>("CloseWindowButton");
    Engine::ComponentRegistry::Register<UI::ButtonClickRepeater>("ButtonClickRepeater");
    Engine::ComponentRegistry::Register<UI::TextAutoSize>("TextAutoSize");
    Engine::ComponentRegistry::Register<SafeArea::SafeArea>("SafeArea");
    // The string matches what Prefabs::TypeName returns. Prefabs loads its asset lazily on first
    // access, so this registration belongs before any such access.
    Engine::Resources::RegisterAssetType<Prefabs>("Prefabs");
    Engine::Resources::RegisterAssetType<Localization::LocalizationsContainer>("LocalizationsContainer");
}

}  // namespace Korvel
