/*
 * Stacks toasts taken from a pool. Show moves the listed toasts up, pops a new one, plays it and
 * adds it to the list; when that toast raises OnEventCompleted, OnShowed returns it to the pool
 * and drops it from the list. The order of the list, oldest first, is what gives each toast its
 * height.
 */
#include "game/UI/Messages/MessageContainer.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"
#include "game/UI/Messages/MessageUI.h"
#include "korvel/Pooling/Pool.h"

namespace Game::UI::Messages {

using Korvel::Pooling::Pool;

void MessageContainer::Init() {
    Pool::Spawn<MessageUI>(kPooledMessages);
    BaseWindow::Init();
    GetGameObject().SetActive(true);
}

void MessageContainer::Show(const std::string& text) {
    const std::size_t count = _messages.size();
    // With two toasts listed, the older goes to 2 * 120 = 240 and the newer to 120, which leaves
    // height 0 to the incoming one.
    for (std::size_t i = 0; i < count; ++i) {
        if (MessageUI* message = _messages[i].Get()) {
            message->Move(static_cast<float>(count - i) * kStep);
        }
    }
    MessageUI* message = Pool::Pop<MessageUI>(&GetTransform(), true);
    if (message == nullptr) {
        Engine::Log::Error("There is no MessageUI template; the message \"{}\" is not shown", text);
        return;
    }
    auto* rect = message->uiRect();
    if (rect == nullptr) {
        Engine::Log::Error("The MessageUI template has no RectTransform; the message \"{}\" is not shown",
                           text);
        Pool::PushToPool(message);
        return;
    }
    message->Play(text, *rect);
    message->OnEventCompleted.Subscribe(this, &MessageContainer::OnShowed);
    _messages.emplace_back(message);
}

void MessageContainer::OnShowed(MessageUI& bubble) {
    // Show subscribes at every use of a pooled toast, so each subscription has to end with that
    // use.
    bubble.OnEventCompleted.Unsubscribe(this, &MessageContainer::OnShowed);
    Pool::PushToPool(&bubble);
    auto found = std::find(_messages.begin(), _messages.end(), &bubble);
    if (found != _messages.end()) {
        _messages.erase(found);
    }
}

}  // namespace Game::UI::Messages
