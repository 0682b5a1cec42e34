/*
 * Opens, closes and stacks the game's screens and settles which of them take pointer input. Open
 * lists a window, puts it on the stack and lets BaseUI show it; Close undoes this and hands input
 * back to the window beneath. The lists and _topWindow are static, so one window's opening or
 * closing changes what the others may do. Input is not polled: SetBlockRaycasts works it out again
 * whenever a window opens, animates, or is covered or uncovered.
 */
#include "korvel/UI/BaseWindow.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Serialization/FieldVisitor.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "korvel/Tools/TypeNameOf.h"
#include "korvel/UI/Animations/ScaleGuiAnim.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/CloseWindowButton.h"
#include "korvel/UI/GameUI.h"
#include "korvel/UI/HUDOverlayContainer.h"
#include "korvel/UI/WindowBack.h"

namespace Korvel::UI {

using Animations::GuiAnimType;
using Animations::ScaleGuiAnim;

namespace {

bool Holds(const std::vector<Engine::Ref<BaseWindow>>& list, const BaseWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Erases one entry at most, which is enough because Open adds a window only after Holds has said
// no. A window that is not listed is left alone.
void Remove(std::vector<Engine::Ref<BaseWindow>>& list, const BaseWindow* window) {
    auto found = std::find(list.begin(), list.end(), window);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

void BaseWindow::Fields(Engine::FieldVisitor& visitor) {
    BaseUI::Fields(visitor);
    visitor("_addToOpenedStack", _addToOpenedStack);
}

std::string BaseWindow::Describe() const {
    return GetGameObject().Name() + " (" + Tools::SimpleTypeName(typeid(*this)) + ")";
}

void BaseWindow::Init() {
    if (!IsNotInitialized()) {
        Engine::Log::Write(
            Engine::LogLevel::Info,
            "Calling Init() for already initialized ui (" + Tools::SimpleTypeName(typeid(*this)) + ")",
            &GetGameObject());
        return;
    }
    // Room in the lists of open windows for every window there is, so that opening one in play
    // allocates nothing.
    ++_windowCount;
    _allOpened.reserve(_windowCount);
    _windowsStack.reserve(_windowCount);
    _closeButton = GetGameObject().GetComponentInChildren<CloseWindowButton>(true);
    _windowBack = GetGameObject().GetComponentInChildren<WindowBack>(true);
    _blockingGroup = GetComponent<Engine::CanvasGroup>();
    if (HUDOverlayContainer* overlay = GameUI::Get<HUDOverlayContainer>()) {
        _hudOverlayTransform = &overlay->GetTransform();
    } else {
        Engine::Log::Warning("{}: the UI has no HUDOverlayContainer, below its root or as a template",
                             Describe());
    }
    if (CloseWindowButton* close = _closeButton.Get()) {
        // The callback holds a Ref and tests it, so a press that arrives after the window is gone
        // does nothing.
        Engine::Ref<BaseWindow> self(this);
        close->SetCallback([self] {
            if (self) {
                self->OnPressedClose();
            }
        });
    }
    if (WindowBack* back = _windowBack.Get()) {
        back->Init(_closeButton.Get());
    }
    BaseUI::Init();
    CheckCustomGuiAnims();
}

void BaseWindow::CheckCustomGuiAnims() {
    if (!CustomAnims().empty()) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    Engine::RectTransform* inner = nullptr;
    // Only direct children count, and the first with the name decides: if its transform is no
    // RectTransform, the window gets no default animation.
    for (int i = 0; i < transform.ChildCount(); ++i) {
        Engine::Transform& child = transform.GetChild(i);
        if (child.GetGameObject().Name() == INNER_WINDOW) {
            inner = dynamic_cast<Engine::RectTransform*>(&child);
            break;
        }
    }
    if (inner == nullptr) {
        return;
    }
    auto* anim = GetGameObject().AddComponent<ScaleGuiAnim>();
    if (const ScaleGuiAnim* setup = GameUI::GetCustomGuiAnimSetup<ScaleGuiAnim>()) {
        anim->CopyFrom(*setup);
    } else {
        Engine::Log::Warning(
            "{}: the UI root has no ScaleGuiAnim setup; its window pops with the default one", Describe());
    }
    // Set after CopyFrom, so the target is this window's child whatever the copied setup brought
    // along.
    anim->SetTarget(inner);
    CustomAnims().emplace_back(anim);
}

BaseUI& BaseWindow::Open() {
    if (IsNotInitialized()) {
        Engine::Log::Warning("Trying to open not initialized {}", Describe());
        Init();
    }
    if (IsOpened()) {
        Engine::Log::Warning("Gui {} is already opened", Tools::SimpleTypeName(typeid(*this)));
    }
    AddToStackIfNeeded();
    if (!Holds(_allOpened, this)) {
        _allOpened.emplace_back(this);
    }
    if (_windowBack) {
        _windowBack->GetGameObject().SetActive(true);
    }
    SetBlockRaycasts(true);
    return BaseUI::Open();
}

void BaseWindow::AddToStackIfNeeded() {
    // A window already on the stack keeps its place; opening it again does not lift it to the top.
    if (!_addToOpenedStack || Holds(_windowsStack, this)) {
        return;
    }
    // The window below is told before the push, while _topWindow has not moved yet, so its
    // handlers still see it as the top.
    if (!_windowsStack.empty()) {
        if (BaseWindow* below = _windowsStack.back().Get()) {
            below->OnAboveWindowOpened(*this);
        }
    }
    _windowsStack.emplace_back(this);
    _topWindow = this;
}

void BaseWindow::Close() {
    if (IsClosed()) {
        return;
    }
    Remove(_allOpened, this);
    InterruptInputEvent.Raise();
    if (_windowBack) {
        _windowBack->GetGameObject().SetActive(false);
    }
    BaseUI::Close();
    // Raised while the window is still on the stack. If a listener opens C while B closes over A,
    // the stack goes from A, B to A, B, C and then to A, C; A is still covered and is not told.
    WindowClosedEvent.Raise(*this);
    RemoveFromStackIfNeeded();
}

void BaseWindow::RemoveFromStackIfNeeded() {
    if (!_addToOpenedStack) {
        return;
    }
    auto found = std::find(_windowsStack.begin(), _windowsStack.end(), this);
    if (found == _windowsStack.end()) {
        return;
    }
    // The index is taken first because erase invalidates the iterator. In A, B, C, closing C gives
    // index 2, below B and top B, so B is told; closing B gives index 1, below A but top C, so
    // nobody is.
    const auto index = found - _windowsStack.begin();
    _windowsStack.erase(found);
    BaseWindow* below = index > 0 ? _windowsStack[static_cast<std::size_t>(index - 1)].Get() : nullptr;
    // _topWindow has to move before OnAboveWindowClosed runs: SetBlockRaycasts asks
    // IsUnderStackedWindow, which would still say yes with the old top.
    _topWindow = _windowsStack.empty() ? nullptr : _windowsStack.back().Get();
    // Only the window right under a closed top window is told; one closed in the middle of the
    // stack leaves the others as they are.
    if (below != nullptr && below == _topWindow.Get()) {
        below->OnAboveWindowClosed(*this);
    }
}

void BaseWindow::OnDestroy() {
    // A window destroyed while open leaves the stack as if it had closed, so the one below gets the
    // pointer back.
    Remove(_allOpened, this);
    RemoveFromStackIfNeeded();
}

void BaseWindow::PlayAnim(GuiAnimType animType, std::function<void()> callback, float delay) {
    // The forced path drops the delay but still hands over the callback.
    if (_forceWindowAnims && !DontSkipAnims()) {
        ForceAnim(animType, std::move(callback));
        return;
    }
    BaseUI::PlayAnim(animType, std::move(callback), delay);
}

bool BaseWindow::IsTop() const {
    return _topWindow == this;
}

bool BaseWindow::IsUnderStackedWindow() const {
    return _topWindow && _topWindow != this && Holds(_windowsStack, this);
}

void BaseWindow::SetBlockRaycasts(bool blocks) {
    if (Engine::CanvasGroup* group = _blockingGroup.Get()) {
        // Passing true is only a request. If B opens over A while A still animates, A's OnOpened
        // asks for input in vain, since _topWindow is B; OnAboveWindowClosed asks again once B has
        // closed.
        group->SetBlocksRaycasts(blocks && !IsPlayingAnim() && !IsUnderStackedWindow());
    }
}

void BaseWindow::OnAnimStarted() {
    SetBlockRaycasts(false);
}

void BaseWindow::OnOpened() {
    BaseUI::OnOpened();
    SetBlockRaycasts(true);
    WindowOpenedEvent.Raise(*this);
}

void BaseWindow::OnAboveWindowOpened(BaseWindow& window) {
    SetBlockRaycasts(false);
    AboveWindowOpened.Raise(window);
}

void BaseWindow::OnAboveWindowClosed(BaseWindow& window) {
    SetBlockRaycasts(true);
    AboveWindowClosed.Raise(window);
}

void BaseWindow::OnPressedClose() {
    Close();
}

void BaseWindow::UpdateMe(float deltaTime) {
    if (!IsTop()) {
        return;
    }
    for (const Engine::Ref<BaseButton>& button : AllButtons()) {
        if (button) {
            button->UpdateMe(deltaTime);
        }
    }
}

void BaseWindow::CloseAll() {
    while (!_allOpened.empty()) {
        const Engine::Ref<BaseWindow> last = _allOpened.back();
        if (!last) {
            _allOpened.pop_back();
            continue;
        }
        last->Close();
        // An overridden Close may leave the window listed, and the loop would then never end.
        if (!_allOpened.empty() && _allOpened.back() == last) {
            Engine::Log::Error("{}: its Close did not close it; the remaining windows stay open",
                               last->Describe());
            return;
        }
    }
}

// Windows kept off the stack stay open. With A, B on the stack, B closes, A is told so, and the
// next round closes A.
void BaseWindow::CloseAllInStack() {
    while (!_windowsStack.empty()) {
        const Engine::Ref<BaseWindow> top = _windowsStack.back();
        if (!top) {
            _windowsStack.pop_back();
            continue;
        }
        top->Close();
        if (!_windowsStack.empty() && _windowsStack.back() == top) {
            Engine::Log::Error("{}: its Close did not close it; the windows below stay open",
                               top->Describe());
            return;
        }
    }
}

void BaseWindow::CloseWindowBefore(BaseWindow* except) {
    for (auto it = _windowsStack.rbegin(); it != _windowsStack.rend(); ++it) {
        BaseWindow* window = it->Get();
        if (window != nullptr && window != except) {
            // Return at once: Close erases from the vector being walked, which invalidates the
            // iterator. For A, B, C, passing C closes B, and passing nullptr closes C.
            window->Close();
            return;
        }
    }
}

}  // namespace Korvel::UI
