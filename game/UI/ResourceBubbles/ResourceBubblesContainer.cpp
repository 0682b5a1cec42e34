/*
 * Turns a reward into a burst of pooled bubbles that fly from a screen point to the target of the
 * type's setup. Init stocks the pool and starts each bubble once as a warm-up. Both public Show
 * overloads then lead to the private one, which checks the setup, works out the number of bubbles
 * and gets each through ShowBubble. An arrival comes back to OnCompleted, which returns the bubble
 * to the pool. _bubbles holds those in flight, while _listened remembers the ones already
 * subscribed to.
 */
#include "game/UI/ResourceBubbles/ResourceBubblesContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Log.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RaycastResult.h"
#include "game/UI/ResourceBubbles/ResourceBubbleUI.h"
#include "korvel/Pooling/Pool.h"
#include "korvel/Tools/Random.h"
#include "korvel/UI/BaseButton.h"

namespace Game::UI::ResourceBubbles {

using Korvel::Pooling::Pool;

void ResourceBubblesContainer::Fields(Engine::FieldVisitor& visitor) {
    BaseWindow::Fields(visitor);
    visitor("_firstPhaseDuration", _firstPhaseDuration);
    visitor("_secondPhaseDelay", _secondPhaseDelay);
    visitor("_secondPhaseDuration", _secondPhaseDuration);
    visitor("_animDelay", _animDelay);
    visitor("_range", _range);
    visitor("_setups", _setups);
}

// WarmUp pops what Spawn has stocked, so it runs after it. SetActive follows BaseWindow::Init so
// that the container ends up active whatever that call does.
void ResourceBubblesContainer::Init() {
    Pool::Spawn<ResourceBubbleUI>(kPooledBubbles);
    BaseWindow::Init();
    GetGameObject().SetActive(true);
    WarmUp();
}

void ResourceBubblesContainer::WarmUp() {
    _bubbles.reserve(kPooledBubbles);
    _listened.reserve(kPooledBubbles);
    // Every pooled bubble comes up in the container once, with its movement, before any frame is
    // drawn: the container listens to it from now on, and the lists a flying bubble joins (the
    // container's children, the tween library's slots) have room for all of them, so the first
    // reward in play allocates nothing.
    std::vector<ResourceBubbleUI*> warm;
    warm.reserve(kPooledBubbles);
    // The bubbles are all taken out before the first goes back: a pool refilled inside this loop
    // could hand out the same bubble again and leave others without a listener.
    for (int i = 0; i < kPooledBubbles; ++i) {
        if (ResourceBubbleUI* bubble = Pool::Pop<ResourceBubbleUI>(&GetTransform(), true)) {
            Listen(*bubble);
            bubble->Play();  // the tween library makes room for a full burst's movements
            warm.push_back(bubble);
        }
    }
    for (ResourceBubbleUI* bubble : warm) {
        // The movement is stopped before the bubble is pooled, so it does not go on flying from
        // inside the pool.
        bubble->_tween.Kill();
        Pool::PushToPool(bubble);
    }
    // The bursts' random points: the generator seeds itself on its first draw, here rather than at
    // the first reward.
    Korvel::Tools::Random::value();
}

void ResourceBubblesContainer::Show(BubbleTypes type, std::int32_t count) {
    if (count == 0) {
        return;
    }
    Show(GetPossibleButtonCenter(), type, count);
}

void ResourceBubblesContainer::Show(BubbleTypes type, double count, glm::vec2 pos) {
    if (count == 0.0) {
        return;
    }
    Show(pos, type, count);
}

// The first setup wins when a type has several. The pointer goes into _setups, so it holds only
// until that vector is refilled or grows.
ResourceBubbleSetup* ResourceBubblesContainer::Setup(BubbleTypes type) {
    auto found = std::find_if(_setups.begin(), _setups.end(),
                              [type](const ResourceBubbleSetup& setup) { return setup.Type == type; });
    return found != _setups.end() ? &*found : nullptr;
}

void ResourceBubblesContainer::Show(glm::vec2 startPos, BubbleTypes type, double count) {
    // The negated test turns NaN away too, along with zero and negative counts.
    if (!(count > 0.0)) {
        return;
    }
    const ResourceBubbleSetup* setup = Setup(type);
    if (setup == nullptr) {
        return;
    }
    if (!setup->Target) {
        Engine::Log::Error("The {} bubbles of {} have no target to fly to; the reward is not shown",
                           Engine::EnumToString(type), GetGameObject().Name());
        return;
    }
    if (setup->Conversion <= 0 || setup->Max <= 0) {
        Engine::Log::Error(
            "The {} bubbles of {} need a Conversion and a Max above 0 (they are {} and {}); the "
            "reward is not shown",
            Engine::EnumToString(type), GetGameObject().Name(), setup->Conversion, setup->Max);
        return;
    }
    GetGameObject().SetActive(true);
    const double perBubble = count / setup->Conversion;
    // With a Conversion of 10 and a Max of 20, a count of 57 gives 5.7 and so 5 bubbles, a count
    // of 4 gives 0.4 and is raised to 1, and a count of 1000 is cut from 100 to 20. Clamping
    // before the cast keeps a huge count from overflowing the int.
    const double bubbles = std::clamp(std::trunc(perBubble), 1.0, static_cast<double>(setup->Max));
    const glm::vec3 target = setup->Target->Position();
    for (int i = 0; i < static_cast<int>(bubbles); ++i) {
        ResourceBubbleUI* bubble = ShowBubble(startPos, {target.x, target.y});
        if (bubble == nullptr) {
            return;
        }
        // With the default _animDelay of 0.02, bubble 0 is not held back and bubble 5 waits 0.1
        // seconds. ShowBubble has already called Play, so range and delay must be set here, before
        // the movement gets under way.
        bubble->Redraw(type, perBubble).SetRange(_range).SetDelay(static_cast<float>(i) * _animDelay);
    }
}

ResourceBubbleUI* ResourceBubblesContainer::ShowBubble(glm::vec2 startPos, glm::vec2 targetPos) {
    ResourceBubbleUI* bubble = Pool::Pop<ResourceBubbleUI>(&GetTransform(), true);
    if (bubble == nullptr) {
        if (!_missingTemplateReported) {
            _missingTemplateReported = true;
            Engine::Log::Error("There is no ResourceBubbleUI template; rewards are not shown");
        }
        return nullptr;
    }
    Listen(*bubble);
    bubble->SetPositions(startPos, targetPos);
    bubble->SetTimings(_firstPhaseDuration, _secondPhaseDuration, _secondPhaseDelay);
    bubble->Play();
    _bubbles.emplace_back(bubble);
    return bubble;
}

void ResourceBubblesContainer::Listen(ResourceBubbleUI& bubble) {
    // Bubbles are reused, and a second subscription would run OnCompleted twice for one arrival
    // and push the bubble to the pool twice.
    if (std::find(_listened.begin(), _listened.end(), &bubble) != _listened.end()) {
        return;
    }
    // A bubble outlives a container that is taken down: the handler checks that it is still here.
    Engine::Ref<ResourceBubblesContainer> self(this);
    bubble.OnEventCompleted.Subscribe([self](ResourceBubbleUI& arrived) {
        if (self) {
            self->OnCompleted(arrived);
        }
    });
    _listened.emplace_back(&bubble);
}

void ResourceBubblesContainer::OnCompleted(ResourceBubbleUI& bubble) {
    Pool::PushToPool(&bubble);
    auto found = std::find(_bubbles.begin(), _bubbles.end(), &bubble);
    if (found != _bubbles.end()) {
        _bubbles.erase(found);
    }
}

// The hits are tried in the order RaycastAll gives them, and the first object that itself carries
// a button component decides. With no such hit, a 1080 by 1920 screen gives {540, 960}.
glm::vec2 ResourceBubblesContainer::GetPossibleButtonCenter() {
    if (const Engine::EventSystem* events = Engine::EventSystem::Current()) {
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(events->PointerPosition(), hits);
        for (const Engine::RaycastResult& hit : hits) {
            Engine::GameObject* object = hit.Object.Get();
            if (object != nullptr && (object->GetComponent<Korvel::UI::BaseButton>() != nullptr ||
                                      object->GetComponent<Engine::Button>() != nullptr)) {
                const glm::vec3 centre = object->GetTransform().Position();
                return {centre.x, centre.y};
            }
        }
    }
    return {static_cast<float>(Engine::Screen::Width()) * 0.5f,
            static_cast<float>(Engine::Screen::Height()) * 0.5f};
}

}  // namespace Game::UI::ResourceBubbles
