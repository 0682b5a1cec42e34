/*
 * Switches the component's own scene object off from within Awake.
 */
#include "korvel/Tools/DeactivateOnCreate.h"

#include "engine/Scene/GameObject.h"

namespace Korvel::Tools {

void DeactivateOnCreate::Awake() {
    GetGameObject().SetActive(false);
}

}  // namespace Korvel::Tools
