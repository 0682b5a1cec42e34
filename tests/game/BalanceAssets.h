#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Platform/Application.h"
#include "engine/Resources/Resources.h"
#include "game/GameTypes.h"
#include "tests/testing/TempDir.h"

namespace Testing {

// Points the game's assets at a fresh folder for one test, so a test writes exactly the balance
// it needs; the real assets folder is back, and every loaded asset forgotten, afterwards.
class BalanceAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        Game::RegisterTypes();
        _previousAssets = Engine::Application::AssetsPath();
        Engine::Application::SetAssetsPath(_folder.Path().string());
        Engine::Resources::UnloadAll();
    }
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Application::SetAssetsPath(_previousAssets);
    }

    void WriteAsset(const std::string& path, const std::string& text) { WriteFile(path + ".json", text); }
    void WriteFile(const std::string& relativePath, const std::string& text = {}) {
        const std::filesystem::path file = _folder / relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

  private:
    TempDir _folder;
    std::string _previousAssets;
};

}  // namespace Testing
