#pragma once

#include <concepts>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Transform.h"
#include "korvel/Prefabs.h"
#include "korvel/UI/Animations/CustomGuiAnim.h"
#include "korvel/UI/BaseUI.h"
#include "korvel/UI/BaseWindow.h"

namespace Korvel::UI {

// The UI registry. One GameUI sits on the UI root of the main scene; when it is created it collects
// every window and UI element below the root (and hides the windows), and from then on the game
// reaches screens only by type: GameUI::Get<HUD>(), never by scene reference. It runs the per-frame
// update of the open elements that ask for it and keeps the shared animation setups on the root
// that windows copy.
//
// Two phases: collected (the component was created) and initialised (Init, run by the start-up
// loader). Get works in both; before Init it returns elements that are not initialised yet.
//
// The registry's state is static, for the whole run; it is forgotten when the root's GameUI goes
// away (or by Reset). GameUI is a plain component rather than a BaseBehaviour: its per-frame
// passes are static, called by the game's frame, and cannot share the instance hooks' names.
class GameUI final : public Engine::Component {
  public:
    std::string_view TypeName() const override { return "GameUI"; }

    // The UI root: the parent of elements copied from templates.
    static Engine::Transform* Root() { return _root.Get(); }
    static bool IsInitialized() { return _isInitialized; }

    // Initialises every collected window that is not initialised yet, once, then prepares the
    // drawing of every window so that its first appearance waits for nothing (PrepareDrawing).
    static void Init();
    // Rasterises the glyphs every label may show (its text, and every letter of the game's texts in
    // the current language, at the label's size) and uploads the pictures of every window and the
    // glyph pages, hidden windows included. Init and a change of language do it.
    static void PrepareDrawing();

    // The element of type T (or of a type derived from it): from the table, else the first
    // registered one, else a copy of T's template under the root, initialised. nullptr when there is
    // neither.
    template <std::derived_from<BaseUI> T>
    static T* Get();
    // A window usable before Init (the loading window): the first collected window of type T, else a
    // copy of its template under the root, left for Init to initialise.
    template <std::derived_from<BaseWindow> T>
    static T* GetBeforeInit();
    // Always a new element of type T from its template, under `parent`, initialised and registered.
    // Meant for types not registered yet: the table keeps the element it already holds for T.
    template <std::derived_from<BaseUI> T>
    static T* Load(Engine::Transform* parent);
    // Every registered element that is a T, in registration order.
    template <std::derived_from<BaseUI> T>
    static std::vector<T*> GetAll();
    // Closes, unregisters and destroys the first registered element that is a T.
    template <std::derived_from<BaseUI> T>
    static void Destroy();
    // The first shared animation setup on the root that is a T.
    template <std::derived_from<Animations::CustomGuiAnim> T>
    static T* GetCustomGuiAnimSetup();

    static void RegisterUpdatableGUI(BaseUI* ui);
    static void UnregisterUpdatableGUI(BaseUI* ui);

    // The per-frame passes over the updatable elements, in registration order. An element added
    // during a pass is updated in it; when one is removed, the one that takes its place waits for
    // the next frame.
    static void UpdateMe(float deltaTime);
    static void LateUpdateMe();
    // Shows every registered element's texts in the current language.
    static void UpdateLocalization();

    // Closes every open registered window.
    void CloseAllWindows();

    // Forgets every registered element and setup (the UI root went away; tests).
    static void Reset();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool ReceivesFrameCallbacks() const override { return false; }

    // The elements found for a type asked for, in a list with room kept (few types, looked up a
    // few times a frame).
    struct CachedGui {
        std::type_index Type;
        Engine::Ref<BaseUI> Ui;
    };

    static std::vector<CachedGui>::iterator CacheEntry(std::type_index type);
    static BaseUI* FindCached(std::type_index type);
    static void Cache(std::type_index type, BaseUI& ui);
    // Registers a new copy before it is initialised, so that its own Init finds it (a window's
    // Init asks for the overlay, which may be that very copy).
    static void RegisterCopy(std::type_index type, BaseUI& ui);
    static void Unregister(std::type_index type, BaseUI& ui);

    static inline Engine::Ref<Engine::Transform> _root;
    static inline bool _isInitialized = false;
    static inline std::vector<Engine::Ref<BaseUI>> _allGuis;
    static inline std::vector<Engine::Ref<BaseWindow>> _allWindows;
    static inline std::vector<CachedGui> _cachedGuis;
    static inline std::vector<Engine::Ref<BaseUI>> _updatableGuis;
    static inline std::vector<Engine::Ref<Animations::CustomGuiAnim>> _customGuiAnims;
};

template <std::derived_from<BaseUI> T>
T* GameUI::Get() {
    if (BaseUI* cached = FindCached(typeid(T))) {
        return dynamic_cast<T*>(cached);
    }
    for (const Engine::Ref<BaseUI>& ui : _allGuis) {
        if (T* match = dynamic_cast<T*>(ui.Get())) {
            Cache(typeid(T), *match);
            return match;
        }
    }
    T* copy = Prefabs::CopyPrefab<T>(Root(), {}, true);
    if (copy == nullptr) {
        return nullptr;
    }
    RegisterCopy(typeid(T), *copy);
    copy->Init();
    return copy;
}

template <std::derived_from<BaseWindow> T>
T* GameUI::GetBeforeInit() {
    for (const Engine::Ref<BaseWindow>& window : _allWindows) {
        if (T* match = dynamic_cast<T*>(window.Get())) {
            return match;
        }
    }
    T* copy = Prefabs::CopyPrefab<T>(Root(), {}, true);
    if (copy != nullptr) {
        _allWindows.emplace_back(copy);
    }
    return copy;
}

template <std::derived_from<BaseUI> T>
T* GameUI::Load(Engine::Transform* parent) {
    T* copy = Prefabs::CopyPrefab<T>(parent, {}, true);
    if (copy == nullptr) {
        return nullptr;
    }
    RegisterCopy(typeid(T), *copy);
    copy->Init();
    return copy;
}

template <std::derived_from<BaseUI> T>
std::vector<T*> GameUI::GetAll() {
    std::vector<T*> all;
    for (const Engine::Ref<BaseUI>& ui : _allGuis) {
        if (T* match = dynamic_cast<T*>(ui.Get())) {
            all.push_back(match);
        }
    }
    return all;
}

template <std::derived_from<BaseUI> T>
void GameUI::Destroy() {
    for (const Engine::Ref<BaseUI>& ui : _allGuis) {
        if (T* match = dynamic_cast<T*>(ui.Get())) {
            Unregister(typeid(T), *match);
            return;
        }
    }
}

template <std::derived_from<Animations::CustomGuiAnim> T>
T* GameUI::GetCustomGuiAnimSetup() {
    for (const Engine::Ref<Animations::CustomGuiAnim>& setup : _customGuiAnims) {
        if (T* match = dynamic_cast<T*>(setup.Get())) {
            return match;
        }
    }
    return nullptr;
}

}  // namespace Korvel::UI
