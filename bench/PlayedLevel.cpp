#include "bench/PlayedLevel.h"

#include <glm/vec2.hpp>
#include <string>

#include "engine/Input/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Scene/Frame.h"
#include "engine/Store/KeyValueStore.h"
#include "game/MainScene.h"
#include "game/Model/LoaderModel.h"
#include "game/Model/MapModel.h"
#include "game/Saves/GameSave.h"
#include "game/View/MapView.h"
#include "game/View/Path/PathView.h"
#include "korvel/Model/Models.h"

namespace Bench {
namespace {

constexpr int kLoadingFrameLimit = 120;

}  // namespace

Game::View::Path::PathView* MapPath() {
    auto map = Korvel::Model::Models::Get<Game::Model::MapModel>();
    Game::View::MapView* view = map != nullptr ? map->View() : nullptr;
    return view != nullptr ? view->Path() : nullptr;
}

void Swipe(Game::Model::SwipeType swipe) {
    const glm::vec2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                           static_cast<float>(Engine::Screen::Height()) * 0.5f);
    const glm::vec2 directions[] = {{0.0f, 160.0f}, {160.0f, 0.0f}, {-160.0f, 0.0f}, {0.0f, -160.0f}};
    const glm::vec2 to = centre + directions[static_cast<int>(swipe)];
    Engine::Input::SetMousePosition(centre);
    Engine::Input::PressMouseButton(0);
    Engine::Frame::Run(kFrame);
    for (int i = 1; i <= 4; ++i) {
        Engine::Input::SetMousePosition(centre + (to - centre) * (static_cast<float>(i) / 4.0f));
        Engine::Frame::Run(kFrame);
    }
    Engine::Input::ReleaseMouseButton(0);
    Engine::Frame::Run(kFrame);
}

bool LoadAt(std::int32_t level) {
    Engine::KeyValueStore::Current().SetString(
        Game::Saves::GameSave::KEY, R"({"Version":0,"_gameStr":"{\"_datas\":[{\"_region\":)" +
                                        std::to_string(level) +
                                        R"(}]}","_timeStr":"01/01/2025 12:00:00","_versionStr":"1"})");
    if (Game::MainScene::Load() == nullptr) {
        return false;
    }
    for (int frame = 0; frame < kLoadingFrameLimit; ++frame) {
        auto loader = Korvel::Model::Models::Get<Game::Model::LoaderModel>();
        if (loader != nullptr && loader->State() == Game::Model::LoaderState::Finished) {
            return MapPath() != nullptr;
        }
        Engine::Frame::Run(kFrame);
    }
    return false;
}

}  // namespace Bench
