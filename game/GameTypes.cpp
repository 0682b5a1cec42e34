/*
 * Ties short names to C++ types in two tables: component names go to Engine::ComponentRegistry and
 * asset type names to Engine::Resources. The layers below register first, then the game adds its
 * own components, then its asset types. MainScene::Load runs this before it loads the scene
 * template, so the names written in a template can already be turned into classes when they are
 * read. No state is kept here; what the calls leave behind lives in the two tables.
 */
#include "game/GameTypes.h"

#include "engine/Resources/Resources.h"
#include "engine/Serialization/ComponentRegistry.h"
#include "game/Balance/GameBalance.h"
#include "game/Balance/GameHouses.h"
#include "game/GameCamera.h"
#include "game/GameResources.h"
#include "game/GameSounds.h"
#include "game/MainGame.h"
#include "game/Model/House/HouseModel.h"
#include "game/Model/Line/LineModel.h"
#include "game/Model/MapModel.h"
#include "game/Model/Unit/UnitModel.h"
#include "game/Model/Vfx/ConfettiEffect.h"
#include "game/Model/Vfx/LampEffect.h"
#include "game/ServiceSettings.h"
#include "game/Tools/LocalizationsContainer.h"
#include "game/UI/HUD/FastForwardButton.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/LocalizedLabel.h"
#include "game/UI/Messages/MessageContainer.h"
#include "game/UI/Messages/MessageUI.h"
#include "game/UI/Progress/CircleProgressUI.h"
#include "game/UI/Progress/SliderProgressUI.h"
#include "game/UI/Progress/TextParamUI.h"
#include "game/UI/Progress/TextProgressUI.h"
#include "game/UI/ResourceBubbles/ResourceBubbleUI.h"
#include "game/UI/ResourceBubbles/ResourceBubblesContainer.h"
#include "game/UI/ResourceSprite.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/LevelFailedWindow.h"
#include "game/UI/Windows/LoadingWindow.h"
#include "game/UI/Windows/RateGameWindow.h"
#include "game/UI/Windows/SetCompleteWindow.h"
#include "game/UI/Windows/SettingsWindow.h"
#include "game/UI/Windows/TutorialWindow.h"
#include "game/View/HouseLook.h"
#include "game/View/HouseView.h"
#include "game/View/MapView.h"
#include "game/View/Path/ArrowView.h"
#include "game/View/Path/PathPoint.h"
#include "game/View/Path/PathView.h"
#include "game/View/Road/RoadView.h"
#include "game/View/UnitView.h"
#include "korvel/RegisterTypes.h"

namespace Game {

// There is no "already done" flag: each MainScene::Load runs the whole list again, so registering
// a name a second time has to stay harmless in both tables.
void RegisterTypes() {
    // Must stay first. The last registration below reuses a name that the framework takes here,
    // and the game's type has to be the one that remains under it.
    Korvel::RegisterTypes();
    // The string is what stored data refers to, not the C++ name. Renaming the class leaves assets
    // readable as long as the string stays; changing the string needs the same change in the
    // assets. MainGame::TypeName returns this same string, so the two are kept equal.
    Engine::ComponentRegistry::Register<MainGame>("MainGame");
    Engine::ComponentRegistry::Register<GameSounds>("GameSounds");
    Engine::ComponentRegistry::Register<GameCamera>("GameCamera");
    Engine::ComponentRegistry::Register<View::MapView>("MapView");
    Engine::ComponentRegistry::Register<View::HouseView>("HouseView");
    Engine::ComponentRegistry::Register<View::HouseLook>("HouseLook");
    Engine::ComponentRegistry::Register<View::UnitView>("UnitView");
    Engine::ComponentRegistry::Register<View::LineView>("LineView");
    // Names are flat: the namespace is left out, so View::Path::PathView is plain "PathView". Two
    // classes with the same short name in different namespaces would therefore compete for one
    // entry, and a new class needs a name not yet in this list.
    Engine::ComponentRegistry::Register<View::Path::PathView>("PathView");
    Engine::ComponentRegistry::Register<View::Path::PathPoint>("PathPoint");
    Engine::ComponentRegistry::Register<View::Path::ArrowView>("ArrowView");
    Engine::ComponentRegistry::Register<View::Road::RoadView>("RoadView");
    // These two sit in the Model namespace but are components all the same: GameEffectModel takes
    // them from the pool as objects placed under the effects' container.
    Engine::ComponentRegistry::Register<Model::Vfx::LampEffect>("LampEffect");
    Engine::ComponentRegistry::Register<Model::Vfx::ConfettiEffect>("ConfettiEffect");
    Engine::ComponentRegistry::Register<UI::LocalizedLabel>("LocalizedLabel");
    Engine::ComponentRegistry::Register<UI::ResourceSprite>("ResourceSprite");
    Engine::ComponentRegistry::Register<UI::Progress::CircleProgressUI>("CircleProgressUI");
    Engine::ComponentRegistry::Register<UI::Progress::SliderProgressUI>("SliderProgressUI");
    Engine::ComponentRegistry::Register<UI::Progress::TextProgressUI>("TextProgressUI");
    Engine::ComponentRegistry::Register<UI::Progress::TextParamUI>("TextParamUI");
    Engine::ComponentRegistry::Register<UI::HUD::HUD>("HUD");
    Engine::ComponentRegistry::Register<UI::HUD::FastForwardButton>("FastForwardButton");
    // A new window class needs its own line here as well as its include above; without it a
    // template that names the window has no class to build.
    Engine::ComponentRegistry::Register<UI::Windows::LoadingWindow>("LoadingWindow");
    Engine::ComponentRegistry::Register<UI::Windows::LevelCompleteWindow>("LevelCompleteWindow");
    Engine::ComponentRegistry::Register<UI::Windows::SetCompleteWindow>("SetCompleteWindow");
    Engine::ComponentRegistry::Register<UI::Windows::LevelFailedWindow>("LevelFailedWindow");
    Engine::ComponentRegistry::Register<UI::Windows::TutorialWindow>("TutorialWindow");
    Engine::ComponentRegistry::Register<UI::Windows::SettingsWindow>("SettingsWindow");
    Engine::ComponentRegistry::Register<UI::Windows::RateGameWindow>("RateGameWindow");
    Engine::ComponentRegistry::Register<UI::Messages::MessageContainer>("MessageContainer");
    Engine::ComponentRegistry::Register<UI::Messages::MessageUI>("MessageUI");
    Engine::ComponentRegistry::Register<UI::ResourceBubbles::ResourceBubblesContainer>(
        "ResourceBubblesContainer");
    Engine::ComponentRegistry::Register<UI::ResourceBubbles::ResourceBubbleUI>("ResourceBubbleUI");
    // From here on the entries are asset types, which go to the resource store and not to the
    // component table. A class registered in the wrong one would not be found by the side that
    // looks for it.
    Engine::Resources::RegisterAssetType<Balance::GameBalance>("GameBalance");
    Engine::Resources::RegisterAssetType<Balance::GameHouses>("GameHouses");
    Engine::Resources::RegisterAssetType<GameResources>("GameResources");
    Engine::Resources::RegisterAssetType<ServiceSettings>("ServiceSettings");
    // The game's table, with its extra sheets, takes the framework's name.
    Engine::Resources::RegisterAssetType<Tools::LocalizationsContainer>("LocalizationsContainer");
}

}  // namespace Game
