#include "korvel/RegisterTypes.h"

#include "engine/EngineTypes.h"
#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "korvel/Localization/LocalizationsContainer.h"
#include "korvel/Prefabs.h"
#include "korvel/Tools/DeactivateOnCreate.h"

namespace Korvel {

void RegisterTypes() {
    Engine::RegisterEngineTypes();
    Engine::ComponentRegistry::Register<Tools::DeactivateOnCreate>("DeactivateOnCreate");
    Engine::Resources::RegisterAssetType<Prefabs>("Prefabs");
    Engine::Resources::RegisterAssetType<Localization::LocalizationsContainer>("LocalizationsContainer");
}

}  // namespace Korvel
