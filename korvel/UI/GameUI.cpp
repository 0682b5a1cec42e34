/*
 * Keeps the static lists through which the game finds its UI elements by type. Awake fills them
 * from below the root and hides the windows; Init later initialises those windows and prepares
 * their drawing, and the per-frame and language passes walk lists of the same kind. The type table
 * only remembers earlier answers, so losing an entry costs a new search. Elements are held by Ref,
 * and the passes test each one before using it.
 */
#include "korvel/UI/GameUI.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"
#include "engine/UI/CanvasDrawListBuilder.h"
#include "engine/UI/TextLayout.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/LocalizationsContainer.h"
#include "korvel/Tools/TypeNameOf.h"

namespace Korvel::UI {
namespace {

// Every character the game's texts show in the current language, once each (UTF-8), and the digits
// counts and level numbers are written in.
std::string CharactersOfTheTexts() {
    std::string characters = "0123456789";
    std::unordered_set<char32_t> seen(characters.begin(), characters.end());
    const Localization::Language language = Localization::Localization::CurrentLanguage();
    for (const auto& [token, text] : Localization::LocalizationsContainer::GetDictionary(language)) {
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t from = at;
            // DecodeUtf8 moves `at` past the character, so the bytes from `from` up to `at` are
            // that character. In "é1é" the first é adds its two bytes, while the 1 (seeded with
            // the digits) and the second é are skipped.
            if (seen.insert(Engine::TextLayout::DecodeUtf8(text, at)).second) {
                characters.append(text, from, at - from);
            }
        }
    }
    return characters;
}

}  // namespace

void GameUI::Awake() {
    _root = &GetTransform();
    Engine::GameObject& root = GetGameObject();
    for (BaseWindow* window : root.GetComponentsInChildren<BaseWindow>(true)) {
        _allWindows.emplace_back(window);
    }
    for (BaseUI* ui : root.GetComponentsInChildren<BaseUI>(true)) {
        _allGuis.emplace_back(ui);
    }
    std::vector<Animations::CustomGuiAnim*> setups;
    root.GetComponents(setups);
    for (Animations::CustomGuiAnim* setup : setups) {
        _customGuiAnims.emplace_back(setup);
    }
    for (const Engine::Ref<BaseWindow>& window : _allWindows) {
        window->GetGameObject().SetActive(false);
    }
    // Room for an entry a type for every element and as many again for the types the game asks
    // for by a base, so that the first look-up of a window in play allocates nothing.
    _cachedGuis.reserve(2 * _allGuis.size());
}

void GameUI::OnDestroy() {
    // If another GameUI has already taken over _root in its Awake, the old one must not wipe the
    // lists that now belong to the new one.
    if (_root == &GetTransform()) {
        Reset();
    }
}

void GameUI::Reset() {
    _root.Reset();
    _isInitialized = false;
    _allGuis.clear();
    _allWindows.clear();
    _cachedGuis.clear();
    _updatableGuis.clear();
    _customGuiAnims.clear();
}

void GameUI::Init() {
    if (_isInitialized) {
        return;
    }
    // By index: a window's Init may register more (the overlay it asks for).
    for (std::size_t i = 0; i < _allWindows.size(); ++i) {
        BaseWindow* window = _allWindows[i].Get();
        if (window != nullptr && window->IsNotInitialized()) {
            window->Init();
        }
    }
    _isInitialized = true;
    PrepareDrawing();
}

void GameUI::PrepareDrawing() {
    Engine::CanvasDrawListBuilder::Prepare(CharactersOfTheTexts());
}

// Matches the exact type asked for, so a base and a derived type can have separate entries for one
// element. The iterator holds only until the table next changes.
std::vector<GameUI::CachedGui>::iterator GameUI::CacheEntry(std::type_index type) {
    return std::find_if(_cachedGuis.begin(), _cachedGuis.end(),
                        [type](const CachedGui& entry) { return entry.Type == type; });
}

BaseUI* GameUI::FindCached(std::type_index type) {
    auto found = CacheEntry(type);
    if (found == _cachedGuis.end()) {
        return nullptr;
    }
    if (!found->Ui) {
        _cachedGuis.erase(found);  // destroyed meanwhile: look it up again
        return nullptr;
    }
    return found->Ui.Get();
}

void GameUI::Cache(std::type_index type, BaseUI& ui) {
    auto found = CacheEntry(type);
    if (found != _cachedGuis.end()) {
        found->Ui = &ui;
    } else {
        _cachedGuis.push_back({type, &ui});
    }
}

// The copy joins _allGuis in all cases, so GetAll and UpdateLocalization reach it. In the table it
// takes a new entry or the slot of an element that is gone, but does not displace a live one.
void GameUI::RegisterCopy(std::type_index type, BaseUI& ui) {
    _allGuis.emplace_back(&ui);
    auto found = CacheEntry(type);
    if (found == _cachedGuis.end()) {
        _cachedGuis.push_back({type, &ui});
    } else if (found->Ui) {
        Engine::Log::Error(
            "GameUI: an element of type {} is registered already; Get keeps returning that one, not the "
            "copy just loaded",
            Tools::SimpleTypeName(typeid(ui)));
    } else {
        found->Ui = &ui;
    }
}

// Closing comes first, while the element is still registered, and destruction last, because `ui`
// is used up to that point. The erase shifts _allGuis, so a caller looping over that list has to
// stop after this call, as Destroy does.
void GameUI::Unregister(std::type_index type, BaseUI& ui) {
    if (ui.IsOpened()) {
        ui.Close();
    }
    std::erase_if(_allGuis, [&ui](const Engine::Ref<BaseUI>& entry) { return entry == &ui; });
    if (auto* window = dynamic_cast<BaseWindow*>(&ui)) {
        std::erase_if(_allWindows,
                      [window](const Engine::Ref<BaseWindow>& entry) { return entry == window; });
    }
    if (auto found = CacheEntry(type); found != _cachedGuis.end()) {
        _cachedGuis.erase(found);
    }
    Engine::Scene::Destroy(&ui.GetGameObject());
}

void GameUI::RegisterUpdatableGUI(BaseUI* ui) {
    // A second registration is ignored; otherwise the element would be updated twice a frame.
    if (ui != nullptr &&
        std::find(_updatableGuis.begin(), _updatableGuis.end(), ui) == _updatableGuis.end()) {
        _updatableGuis.emplace_back(ui);
    }
}

void GameUI::UnregisterUpdatableGUI(BaseUI* ui) {
    auto found = std::find(_updatableGuis.begin(), _updatableGuis.end(), ui);
    if (found != _updatableGuis.end()) {
        _updatableGuis.erase(found);
    }
}

void GameUI::UpdateMe(float deltaTime) {
    // The length is read again at every step: elements may open or close others while updated.
    for (std::size_t i = 0; i < _updatableGuis.size(); ++i) {
        if (BaseUI* ui = _updatableGuis[i].Get()) {
            ui->UpdateMe(deltaTime);
        }
    }
}

void GameUI::LateUpdateMe() {
    for (std::size_t i = 0; i < _updatableGuis.size(); ++i) {
        if (BaseUI* ui = _updatableGuis[i].Get()) {
            ui->LateUpdateMe();
        }
    }
}

void GameUI::UpdateLocalization() {
    for (std::size_t i = 0; i < _allGuis.size(); ++i) {
        if (BaseUI* ui = _allGuis[i].Get()) {
            ui->UpdateLocalization();
        }
    }
    // Before Init there is nothing to redo, as Init prepares the drawing itself. The current
    // language has to be switched before this method is called, since CharactersOfTheTexts reads
    // it.
    if (_isInitialized) {
        PrepareDrawing();  // the new language's letters
    }
}

// Goes in registration order, not by the stack: with B open over A and A registered first, A
// closes from underneath and then B.
void GameUI::CloseAllWindows() {
    for (std::size_t i = 0; i < _allWindows.size(); ++i) {
        BaseWindow* window = _allWindows[i].Get();
        if (window != nullptr && window->IsOpened()) {
            window->Close();
        }
    }
}

}  // namespace Korvel::UI
