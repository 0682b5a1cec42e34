#include "engine/EngineTypes.h"

#include "engine/Audio/AudioSource.h"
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
}

}  // namespace Engine
