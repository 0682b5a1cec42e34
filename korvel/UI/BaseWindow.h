#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "korvel/UI/BaseUI.h"

namespace Engine {
class CanvasGroup;
class Transform;
}  // namespace Engine

namespace Korvel::UI {

class CloseWindowButton;
class WindowBack;

// The base of every screen: HUD, loading, result, tutorial, settings, rating, toasts and bubbles.
//
// On top of BaseUI it keeps the window stack: a stacked window (the default) goes on top when it
// opens and leaves when it closes; the window underneath is told in both cases. It keeps the input
// rules of the UI: a window with a CanvasGroup on its own object takes no pointer input while it
// animates or while a stacked window is above it. Its CloseWindowButton closes it (OnPressedClose),
// and a tap on its WindowBack (the dim area behind it) clicks that button. A window without
// animations of its own whose child is named "Window" pops that child with a copy of the shared
// ScaleGuiAnim setup on the UI root.
//
// Invariants: a stacked window is on the stack exactly while it is Opened; the open list holds
// exactly the Opened windows; the top window is the stack's last one, or none.
class BaseWindow : public BaseUI {
  public:
    // The name of the child that gets the default animation.
    static constexpr const char* INNER_WINDOW = "Window";

    // Raised whenever a window closes, for input that must drop a gesture in progress.
    static inline Engine::Event<> InterruptInputEvent;
    // Raised when a window has finished opening, and when a window closes.
    static inline Engine::Event<BaseUI&> WindowOpenedEvent;
    static inline Engine::Event<BaseUI&> WindowClosedEvent;

    // While set, windows open and close at once, without their animations.
    static bool ForceWindowAnims() { return _forceWindowAnims; }
    static void SetForceWindowAnims(bool force) { _forceWindowAnims = force; }

    // Raised on a stacked window when another one opens over it, or the one above it closes.
    Engine::Event<BaseWindow&> AboveWindowOpened;
    Engine::Event<BaseWindow&> AboveWindowClosed;

    std::string_view TypeName() const override { return "BaseWindow"; }
    // BaseUI's fields, then "_addToOpenedStack".
    void Fields(Engine::FieldVisitor& visitor) override;

    void Init() override;
    BaseUI& Open() override;
    void Close() override;
    // The hot keys of its buttons, while the window is on top of the stack.
    void UpdateMe(float deltaTime) override;

    bool IsTop() const;
    // Whether the window goes on the stack while it is open (overlays do not).
    bool AddToOpenedStack() const { return _addToOpenedStack; }
    static BaseWindow* TopWindow() { return _topWindow.Get(); }
    // The window stack, bottom first.
    static const std::vector<Engine::Ref<BaseWindow>>& GetOpenedWindows() { return _windowsStack; }
    // Closes every open window, the last opened first.
    static void CloseAll();
    // Closes every stacked window, the top first.
    void CloseAllInStack();
    // Closes the topmost stacked window that is not `except`.
    static void CloseWindowBefore(BaseWindow* except = nullptr);

    // The HUD overlay's transform, found when the window is initialised.
    Engine::Transform* HudOverlayTransform() const { return _hudOverlayTransform.Get(); }

  protected:
    void PlayAnim(Animations::GuiAnimType animType, std::function<void()> callback = {},
                  float delay = 0.0f) override;
    void OnAnimStarted() override;
    void OnOpened() override;
    void OnDestroy() override;

    // A window that must animate even while ForceWindowAnims is set.
    virtual bool DontSkipAnims() const { return false; }
    virtual void OnAboveWindowOpened(BaseWindow& window);
    virtual void OnAboveWindowClosed(BaseWindow& window);
    // The close button's action.
    virtual void OnPressedClose();

  private:
    void CheckCustomGuiAnims();
    void AddToStackIfNeeded();
    void RemoveFromStackIfNeeded();
    // Lets the pointer into the window, or not. The pointer is never let into a window that is
    // animating or that has a stacked window above it.
    void SetBlockRaycasts(bool blocks);
    bool IsUnderStackedWindow() const;
    // "Name (Type)", for the log.
    std::string Describe() const;

    static inline std::vector<Engine::Ref<BaseWindow>> _allOpened;
    static inline std::vector<Engine::Ref<BaseWindow>> _windowsStack;
    static inline std::size_t _windowCount = 0;  // windows initialised in this run
    static inline Engine::Ref<BaseWindow> _topWindow;
    static inline bool _forceWindowAnims = false;

    Engine::Ref<CloseWindowButton> _closeButton;
    Engine::Ref<Engine::CanvasGroup> _blockingGroup;
    Engine::Ref<WindowBack> _windowBack;
    Engine::Ref<Engine::Transform> _hudOverlayTransform;
    // Whether the window takes part in the stack (overlays do not).
    bool _addToOpenedStack = true;
};

}  // namespace Korvel::UI
