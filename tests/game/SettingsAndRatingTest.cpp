/*
 * Taps through the settings and rating windows of a running game and checks what each press shows,
 * stores, logs and opens. The window fixtures load the game from a copy of the assets with a
 * distinct picture for each switch and star key, and collect the web addresses the game asks to
 * open. The remaining tests start the game over a store that was filled beforehand, to see what a
 * new start reads from it, or win whole levels to see when the rating is offered. Settings,
 * language, resources and environment variables are shared by the whole process, so several tests
 * set their starting state or put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Analytics/ServiceLog.h"
#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Resources/Resources.h"
#include "engine/Scene/GameObject.h"
#include "engine/Store/MemoryKeyValueStore.h"
#include "engine/Store/SqliteKeyValueStore.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "game/Enums/GameEvents.h"
#include "game/GameResourcesTools.h"
#include "game/GameSettings.h"
#include "game/LanguageChoice.h"
#include "game/Model/SwipeType.h"
#include "game/ServiceSettings.h"
#include "game/UI/HUD/HUD.h"
#include "game/UI/Windows/LevelCompleteWindow.h"
#include "game/UI/Windows/RateGameWindow.h"
#include "game/UI/Windows/SettingsWindow.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Localization/StartLanguage.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/CloseWindowButton.h"
#include "korvel/UI/GameUI.h"
#include "korvel/UI/WindowBack.h"
#include "tests/testing/Harness.h"
#include "tests/testing/TempDir.h"

namespace {

using Game::GameEvents;
using Game::GameResourcesTools;
using Game::GameSettings;
using Game::Model::SwipeType;
using Game::UI::Windows::RateGameWindow;
using Game::UI::Windows::SettingsWindow;
using Korvel::Localization::Language;
using Korvel::Localization::Localization;
using Korvel::UI::BaseButton;
using Korvel::UI::GameUI;

// Pictures of this extension are 2 × 2 sprites made in memory, standing in for the PNG loader.
constexpr const char* kPictureExtension = "testpicture";
// Long enough for a window to pop in or out, in frames.
constexpr int kAnimationFrames = 30;

// Averages two opposite corners, so (100, 200) and (300, 260) give (200, 230). The cast to a
// reference throws for an element without a RectTransform, which fails the test instead of tapping
// at a wrong place.
glm::vec2 ScreenCentreOf(const Engine::Component& component) {
    const auto corners = dynamic_cast<const Engine::RectTransform&>(component.GetTransform()).WorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

// The shipped assets with a picture for each switch and star key, so that the pictures the windows
// show can be told apart (a key without a picture shows the one shared placeholder).
class AssetsWithPictures {
  public:
    AssetsWithPictures() {
        // The loader ignores both the path and the file's bytes and makes a new sprite on each
        // call. Two keys therefore get different objects, which the tests tell apart by pointer.
        Engine::Resources::RegisterFileLoader(kPictureExtension, [](const std::string&, std::string&) {
            return std::unique_ptr<Engine::Asset>(
                Engine::Sprite::Create(Engine::Texture::Create(2, 2, Engine::Color(0, 1, 0))).release());
        });
        // The copy has to come before the files written below: without an overwrite option,
        // copying onto a file that already exists is an error.
        std::filesystem::copy(Testing::Harness::ProjectAssets(), _folder.Path(),
                              std::filesystem::copy_options::recursive);
        std::string rows;
        for (const char* key : {"On", "Off", "star", "star_grey"}) {
            // Builds one JSON row per key, with a comma before all but the first: {"Key": "On",
            // "Value": {"asset": "Test/On"}}.
            rows += std::string(rows.empty() ? "" : ",") + R"({"Key": ")" + key +
                    R"(", "Value": {"asset": "Test/)" + key + R"("}})";
        }
        std::filesystem::create_directories(_folder / "Test");
        for (const char* key : {"On", "Off", "star", "star_grey"}) {
            // The temporary stream creates an empty file and closes it at once, for example
            // Test/star_grey.testpicture. Empty is enough, since the loader never looks inside.
            std::ofstream(_folder / (std::string("Test/") + key + "." + kPictureExtension));
        }
        // Opening the stream truncates a file of this name that came with the copy, so these four
        // keys are the only sprite rows left in it.
        std::ofstream(_folder / "GameResources.json")
            << R"({"$type": "GameResources", "_spritesData": [)" << rows << "]}";
    }
    const std::filesystem::path& Path() const { return _folder.Path(); }

  private:
    Testing::TempDir _folder;
};

class WindowsTest : public ::testing::Test {
  protected:
    // The log is cleared and the handler set before SetUp loads the game, so nothing from an
    // earlier test is left in the log and no address requested during loading is missed.
    WindowsTest() : _game(_assets.Path()) {
        Engine::ServiceLog::Clear();
        Engine::Application::SetUrlHandler([this](const std::string& url) { _opened.push_back(url); });
    }

  public:
    ~WindowsTest() override {
        // The handler captures this fixture, so it is taken away before the members it writes to
        // are destroyed.
        Engine::Application::SetUrlHandler({});
        // The loaded assets came from this fixture's own folder; they are dropped while that
        // folder member still exists, and are not left over for the next test.
        Engine::Resources::UnloadAll();
    }

  protected:
    // Loading happens here and not in the constructor because the ASSERT macros return from the
    // function, which a constructor does not allow.
    void SetUp() override { ASSERT_TRUE(_game.Load()); }

    static Engine::Sprite* Picture(std::string_view key) { return GameResourcesTools::GetSprite(key); }
    void Tap(const Engine::Component& button) { _game.Click(ScreenCentreOf(button)); }
    void WaitForAnimations() { _game.Step(kAnimationFrames); }
    // The Rate_us ratings raised so far.
    std::vector<int> Ratings() const {
        std::vector<int> ratings;
        for (const auto& event : _game.Events()) {
            if (event.Type == Korvel::Tools::EnumValue(GameEvents::Rate_us)) {
                // A rating event without a number makes at() throw, so the test fails instead of
                // reading past the end.
                ratings.push_back(event.Numbers.at(0));
            }
        }
        return ratings;
    }

    // Members are built in this order and destroyed in reverse: the folder must be ready before
    // the harness gets its path, and must outlast the game that reads from it.
    AssetsWithPictures _assets;
    Testing::Harness _game;
    std::vector<std::string> _opened;
};

class SettingsWindowTest : public WindowsTest {
  protected:
    SettingsWindow& Window() const { return *GameUI::Get<SettingsWindow>(); }
    // Goes through the real HUD button, then waits out the pop so that later taps aim at buttons
    // that have come to rest.
    void OpenFromTheHud() {
        Tap(*GameUI::Get<Game::UI::HUD::HUD>()->SettingsButton());
        WaitForAnimations();
        ASSERT_TRUE(Window().IsOpened()) << "the HUD's settings button opens the settings window";
    }
};

TEST_F(SettingsWindowTest, APressFlipsItsSwitchSavesItAndShowsTheNewState) {
    int announced = 0;
    // This one event is raised for all three switches, vibration included, so the count after
    // press i is i + 1 whichever button was pressed.
    GameSettings::Instance().SoundChangedEvent.Subscribe([&announced] { ++announced; });
    OpenFromTheHud();
    EXPECT_EQ(Window().MusicButton()->Sprite(), Picture("On"));
    EXPECT_EQ(Window().SoundButton()->Sprite(), Picture("On"));
    EXPECT_EQ(Window().VibrationButton()->Sprite(), Picture("On"));

    struct Press {
        BaseButton* Button;
        const char* Stored;
    };
    // Each row holds the whole stored text after its press, so a press that disturbed another
    // switch would fail too. The flags build up: music, sound and vibration turn true in turn,
    // then the fourth press turns music back to false. A true "_vibration" means vibration is off,
    // as the checks at the end of the test show.
    const std::vector<Press> presses = {
        {Window().MusicButton(), R"({"_muteMusic":true,"_muteSound":false,"_vibration":false})"},
        {Window().SoundButton(), R"({"_muteMusic":true,"_muteSound":true,"_vibration":false})"},
        {Window().VibrationButton(), R"({"_muteMusic":true,"_muteSound":true,"_vibration":true})"},
        {Window().MusicButton(), R"({"_muteMusic":false,"_muteSound":true,"_vibration":true})"},
    };
    for (std::size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(presses[i].Button->GetGameObject().Name());
        Tap(*presses[i].Button);
        EXPECT_EQ(_game.Store().GetString(GameSettings::KEY), presses[i].Stored);
        EXPECT_FALSE(_game.Store().HasUnsavedChanges()) << "written at once";
        EXPECT_EQ(announced, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(Window().MusicButton()->Sprite(), Picture("On"));
    EXPECT_EQ(Window().SoundButton()->Sprite(), Picture("Off"));
    EXPECT_EQ(Window().VibrationButton()->Sprite(), Picture("Off"));
    const GameSettings& settings = GameSettings::Instance();
    EXPECT_FALSE(settings.IsMuteMusic());
    EXPECT_TRUE(settings.IsMuteSound());
    EXPECT_TRUE(settings.IsVibrationOff());
}

TEST_F(SettingsWindowTest, OpeningShowsTheSwitchesAsTheSettingsHaveThem) {
    // Set while the window is closed, so the right pictures can only come from reading the
    // settings on opening. SetVibration(true) switches vibration off, hence the "Off" picture
    // expected below.
    GameSettings::Instance().SetMuteMusic(true);
    GameSettings::Instance().SetVibration(true);
    OpenFromTheHud();
    EXPECT_EQ(Window().MusicButton()->Sprite(), Picture("Off"));
    EXPECT_EQ(Window().SoundButton()->Sprite(), Picture("On"));
    EXPECT_EQ(Window().VibrationButton()->Sprite(), Picture("Off"));

    Tap(*Window().MusicButton());
    EXPECT_FALSE(GameSettings::Instance().MuteMusic());
    EXPECT_EQ(Window().MusicButton()->Sprite(), Picture("On"));
}

TEST_F(SettingsWindowTest, ItsLabelsFollowALanguageChangeWhileItIsClosed) {
    OpenFromTheHud();
    Tap(*Window().GetGameObject().GetComponentInChildren<Korvel::UI::CloseWindowButton>());
    WaitForAnimations();
    ASSERT_TRUE(Window().IsClosed());
    for (const Language language : {Language::Ru, Language::En}) {
        Localization::ApplyLanguage(language);
        std::vector<std::string> texts;
        // The closed window's objects are inactive, so the search has to include inactive ones to
        // find its labels.
        for (const auto* label : Window().GetGameObject().GetComponentsInChildren<Engine::TextLabel>(true)) {
            texts.push_back(label->Text());
        }
        for (const char* token : {"setting", "music", "sound", "vibration", "language"}) {
            // The token is looked up in the language just applied and may be on any label of the
            // window; a label that kept its old text leaves the new one missing.
            EXPECT_NE(std::find(texts.begin(), texts.end(), Localization::Localized(token)), texts.end())
                << token << " in " << Engine::EnumToString(language);
        }
    }
}

// The language button names the language in use in that language; a press switches every screen at
// once and keeps the pick for later starts.
TEST_F(SettingsWindowTest, TheLanguageButtonSwitchesEveryScreenAtOnceAndKeepsThePick) {
    // Fixes the starting language whatever the machine's locale is. Applying it directly stores
    // nothing, which the check of the key below relies on.
    Localization::ApplyLanguage(Language::En);
    OpenFromTheHud();
    const auto buttonText = [this] {
        return Window().LanguageButton()->GetGameObject().GetComponentInChildren<Engine::TextLabel>()->Text();
    };
    const auto hudLevel = [] { return GameUI::Get<Game::UI::HUD::HUD>()->CurrentLevelLabel()->Text(); };
    EXPECT_EQ(buttonText(), "English");
    EXPECT_FALSE(_game.Store().Has(Game::LanguageChoice::KEY)) << "nothing is kept before the player picks";

    struct Press {
        Language Now;
        const char* Stored;
        const char* Button;
        const char* Music;
        const char* Hud;
    };
    // Two presses go round both languages: from English to Russian, then back, with the stored
    // code changing from "ru" to "en".
    for (const Press& press : {Press{Language::Ru, "ru", "Русский", "Музыка", "УРОВЕНЬ 1"},
                               Press{Language::En, "en", "English", "Music", "LEVEL 1"}}) {
        SCOPED_TRACE(press.Stored);
        Tap(*Window().LanguageButton());
        EXPECT_EQ(Localization::CurrentLanguage(), press.Now);
        EXPECT_EQ(_game.Store().GetString(Game::LanguageChoice::KEY), press.Stored);
        EXPECT_FALSE(_game.Store().HasUnsavedChanges()) << "written at once";
        EXPECT_EQ(buttonText(), press.Button);
        // The caption is not part of the button: the path goes up to the button's parent and takes
        // the first label found beneath it.
        EXPECT_EQ(Window()
                      .MusicButton()
                      ->GetGameObject()
                      .GetTransform()
                      .Parent()
                      ->GetGameObject()
                      .GetComponentInChildren<Engine::TextLabel>()
                      ->Text(),
                  press.Music);
        EXPECT_EQ(hudLevel(), press.Hud) << "the HUD behind the window relabels too";
        EXPECT_TRUE(Window().IsOpened()) << "the window stays open";
    }
}

TEST_F(SettingsWindowTest, TheMapTakesNoSwipesWhileItIsOpen) {
    // The path has to be waiting at a junction first; elsewhere a swipe without effect would prove
    // nothing about the open window.
    ASSERT_TRUE(_game.WaitForJunction());
    OpenFromTheHud();
    _game.Swipe(SwipeType::Forward);
    _game.Step(kAnimationFrames);
    EXPECT_TRUE(_game.AtJunction()) << "the swipe went nowhere";

    Tap(*Window().GetGameObject().GetComponentInChildren<Korvel::UI::CloseWindowButton>());
    WaitForAnimations();
    // The same swipe now works, which shows that the open window was what held it back before.
    _game.Swipe(SwipeType::Forward);
    EXPECT_FALSE(_game.AtJunction()) << "the path walks on once the window has closed";
}

TEST(SettingsAcrossRunsTest, TheSwitchesSetInTheWindowAreThereAfterARestart) {
    Testing::TempDir folder;
    {
        Engine::StoreOpening opening = Engine::SqliteKeyValueStore::Open(folder.Path());
        ASSERT_EQ(opening.Status, Engine::StoreOpenStatus::Opened);
        Testing::Harness game(*opening.Store);
        ASSERT_TRUE(game.Load());
        const auto& hud = *GameUI::Get<Game::UI::HUD::HUD>();
        game.Click(ScreenCentreOf(*hud.SettingsButton()));
        game.Step(kAnimationFrames);
        SettingsWindow& window = *GameUI::Get<SettingsWindow>();
        ASSERT_TRUE(window.IsOpened());
        game.Click(ScreenCentreOf(*window.MusicButton()));
        game.Click(ScreenCentreOf(*window.VibrationButton()));
    }
    Engine::StoreOpening opening = Engine::SqliteKeyValueStore::Open(folder.Path());
    ASSERT_EQ(opening.Status, Engine::StoreOpenStatus::Opened);
    Testing::Harness game(*opening.Store);
    ASSERT_TRUE(game.Load());
    const GameSettings& settings = GameSettings::Instance();
    // Only music and vibration were tapped, so sound must still have its default. Vibration()
    // returns the stored flag, and true means switched off.
    EXPECT_TRUE(settings.MuteMusic());
    EXPECT_FALSE(settings.MuteSound());
    EXPECT_TRUE(settings.Vibration());
}

// The language a start shows its texts in: the command line's, else the player's pick, else the
// system's locale (English here).
TEST(StartLanguageTest, ThePlayersPickBeatsTheLocaleAndTheCommandLineBeatsThePick) {
    const char* const previous = std::getenv("LC_ALL");
    // Copied at once because setenv may invalidate the pointer from getenv; from here on that
    // pointer is only compared with null.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("LC_ALL", "en_US.UTF-8", 1);
    struct Case {
        std::optional<std::string> Stored;
        Language Requested;
        Language Expected;
        const char* Why;
    };
    // Each row changes one thing: no pick falls to the locale, a pick beats it, a requested
    // language beats the pick ("ru" stored and En requested gives En), and an unknown pick counts
    // as none. Language::None stands for no request.
    const Case cases[] = {
        {std::nullopt, Language::None, Language::En, "from the system's locale"},
        {"ru", Language::None, Language::Ru, "picked in the settings"},
        {"en", Language::None, Language::En, "picked in the settings"},
        {"ru", Language::En, Language::En, "asked for on the command line"},
        {"klingon", Language::None, Language::En, "from the system's locale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored.value_or("no pick"));
        // A new store for each case keeps one pick from reaching the next; it is declared before
        // the harness so that it outlives the game using it.
        Engine::MemoryKeyValueStore store;
        if (c.Stored) {
            store.SetString(Game::LanguageChoice::KEY, *c.Stored);
        }
        // The request and the log capture both have to be in place before the game loads, since
        // the language is chosen, and the reason logged, during the start.
        Korvel::Localization::StartLanguage::Request(c.Requested);
        Engine::LogCapture log;
        Testing::Harness game(store);
        ASSERT_TRUE(game.Load());
        EXPECT_EQ(Localization::CurrentLanguage(), c.Expected);
        EXPECT_TRUE(log.Contains(c.Why)) << "the log says why";
        // An empty optional compares unequal to the text, so the case without a pick is skipped
        // here without a check of its own.
        if (c.Stored == "klingon") {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error, "'klingon', which the game has no texts in"), 1);
            EXPECT_EQ(store.GetString(Game::LanguageChoice::KEY), "klingon") << "kept until the player picks";
        }
    }
    // The request and LC_ALL belong to the whole process. Both are put back, and a variable that
    // was not set before is removed, not left empty.
    Korvel::Localization::StartLanguage::Request(Language::None);
    if (previous != nullptr) {
        setenv("LC_ALL", kept.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

class RateGameWindowTest : public WindowsTest {
  protected:
    RateGameWindow& Window() const { return *GameUI::Get<RateGameWindow>(); }
    void Open() {
        Window().Open();
        WaitForAnimations();
    }
    // The stars' pictures, "star" lit and "star_grey" grey: "**---" for the first two lit.
    std::string Lit() const {
        // Pictures are compared by pointer. A star showing neither picture becomes '?', so a wrong
        // sprite cannot pass as a grey star.
        std::string lit;
        for (const auto& star : Window().Stars()) {
            lit += star->Sprite() == Picture("star")        ? '*'
                   : star->Sprite() == Picture("star_grey") ? '-'
                                                            : '?';
        }
        return lit;
    }
    // The stars of each "RateGame" analytics event, from the debug log (the event stays on the device).
    std::vector<std::string> RatingsSent() const {
        constexpr std::string_view prefix = R"(Analytics event "RateGame" "Stars"=")";
        std::vector<std::string> sent;
        for (const Engine::LogEntry& entry : _log.Entries()) {
            if (entry.Message.starts_with(prefix) && entry.Message.ends_with('"')) {
                // Keeps what lies between the prefix and the closing quote: a message ending in
                // "Stars"="3" gives 3. The last 1 subtracted is that quote.
                sent.push_back(entry.Message.substr(prefix.size(), entry.Message.size() - prefix.size() - 1));
            }
        }
        return sent;
    }
    // Having the key is not enough: the store must also have no changes waiting to be saved.
    bool Marked(std::string_view key) { return _game.Store().Has(key) && !_game.Store().HasUnsavedChanges(); }

    // A member of the derived fixture, so it is created after the harness but before SetUp, and
    // hears the log from loading onwards.
    Engine::LogCapture _log;
};

TEST_F(RateGameWindowTest, ItOpensWithFiveStarsMarksItselfShownAndAStarLightsThoseBeforeIt) {
    EXPECT_FALSE(_game.Store().Has("IsAppRatedShowed"));
    Open();
    EXPECT_EQ(Lit(), "*****");
    EXPECT_TRUE(Marked("IsAppRatedShowed"));
    // The fallback "absent" would come back for a missing key, which tells a stored mark from one
    // that was never written.
    EXPECT_EQ(_game.Store().GetString("IsAppRatedShowed", "absent"), "");
    EXPECT_EQ(Window().RateButton()->Text(), Localization::Localized("rate_button"));

    // Stars count from 0, so a tap on index 2 lights three. Later taps must also put stars out:
    // index 0 leaves one lit, index 3 brings back four.
    Tap(*Window().Stars()[2]);
    EXPECT_EQ(Lit(), "***--");
    Tap(*Window().Stars()[0]);
    EXPECT_EQ(Lit(), "*----");
    Tap(*Window().Stars()[3]);
    EXPECT_EQ(Lit(), "****-");
}

TEST_F(RateGameWindowTest, ConfirmingReportsTheStarsAndOnlyFiveOpenTheStorePage) {
    Open();
    Tap(*Window().Stars()[2]);
    Tap(*Window().RateButton());
    EXPECT_EQ(Ratings(), std::vector<int>{3});
    EXPECT_TRUE(_opened.empty()) << "three stars do not send the player to the store";
    EXPECT_TRUE(Marked("IsAppRated"));
    EXPECT_TRUE(Window().IsClosed());
    // The closing pop has to finish before the window is opened again.
    WaitForAnimations();

    Open();
    EXPECT_EQ(Lit(), "*****") << "every opening starts again at five stars";
    Tap(*Window().RateButton());
    EXPECT_EQ(Ratings(), (std::vector<int>{3, 5}));
    // The list holds both rounds, so a single address proves that the three-star rating opened
    // nothing.
    EXPECT_EQ(_opened, std::vector<std::string>{Game::ServiceSettings::StoreUrl()});
    EXPECT_EQ(RatingsSent(), (std::vector<std::string>{"3", "5"})) << "the analytics hear each rating";
}

TEST_F(RateGameWindowTest, ClosingWithoutRatingReportsNoStars) {
    Open();
    Tap(*Window().GetGameObject().GetComponentInChildren<Korvel::UI::CloseWindowButton>());
    // Closing still raises the rating event, with 0 stars, but leaves the "IsAppRated" mark unset.
    EXPECT_EQ(Ratings(), std::vector<int>{0});
    EXPECT_FALSE(_game.Store().Has("IsAppRated"));
    WaitForAnimations();

    Open();
    // The dim area around the window, in the screen's bottom-left corner.
    ASSERT_NE(Window().GetGameObject().GetComponentInChildren<Korvel::UI::WindowBack>(), nullptr);
    _game.Click({20.0f, 20.0f});
    EXPECT_EQ(Ratings(), (std::vector<int>{0, 0})) << "a tap beside the window closes it too";
    EXPECT_TRUE(Window().IsClosed());
    EXPECT_EQ(RatingsSent(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(RateGameWindowTest, TheStorePageComesFromTheEnvironmentUnlessItIsNoHttpsAddress) {
    const char* variable = Game::ServiceSettings::STORE_URL_VARIABLE;
    // The variable is changed between two presses of one running game, so the address must be read
    // at the press and not kept from the start.
    setenv(variable, "https://store.example.com/lamplight", 1);
    Open();
    Tap(*Window().RateButton());
    WaitForAnimations();
    setenv(variable, "file:///etc/passwd", 1);
    Open();
    // Created after the first press, so the single error counted below belongs to the second
    // address, which is replaced by the default one.
    Engine::LogCapture log;
    Tap(*Window().RateButton());
    // Removed right after the press, so that later tests see no address from the environment.
    unsetenv(variable);
    EXPECT_EQ(_opened, (std::vector<std::string>{"https://store.example.com/lamplight",
                                                 std::string(Game::ServiceSettings::DEFAULT_STORE_URL)}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "LAMPLIGHT_STORE_URL is not an https:// address"), 1);
}

// When the game offers the rating: over the level-complete window of level 5 or later, once.
class RatingOfferTest : public ::testing::Test {
  protected:
    // Plays the level with its winning swipes, one at each junction, until its window opens.
    void Win(const std::vector<SwipeType>& swipes) {
        for (const SwipeType swipe : swipes) {
            ASSERT_TRUE(_game.WaitForJunction());
            _game.Swipe(swipe);
        }
        // Returns once the complete window counts as opened, without waiting for its pop. The
        // tests look for the offer straight away, so it has to be open by then too.
        ASSERT_TRUE(_game.StepUntil(
            [] { return GameUI::Get<Game::UI::Windows::LevelCompleteWindow>()->IsOpened(); }, 1200));
    }
    static bool Offered() { return GameUI::Get<RateGameWindow>()->IsOpened(); }

    Testing::Harness _game;
};

TEST_F(RatingOfferTest, WinningTheFifthLevelOffersTheRatingOverTheWin) {
    // Level 5 is the lowest that offers the rating; the next test takes level 4, just below the
    // limit.
    ASSERT_TRUE(_game.LoadAtLevel(5));
    Win({SwipeType::Left, SwipeType::Right});
    EXPECT_TRUE(Offered());
    EXPECT_EQ(Korvel::UI::BaseWindow::TopWindow(), GameUI::Get<RateGameWindow>());
    EXPECT_TRUE(_game.Store().Has("IsAppRatedShowed"));
}

TEST_F(RatingOfferTest, AnEarlierLevelDoesNotOfferIt) {
    ASSERT_TRUE(_game.LoadAtLevel(4));
    Win({SwipeType::Left, SwipeType::Right, SwipeType::Forward});
    EXPECT_FALSE(Offered());
    EXPECT_FALSE(_game.Store().Has("IsAppRatedShowed"));
}

TEST_F(RatingOfferTest, ARatingOnceShownIsNotOfferedAgain) {
    // Stored before the game loads, as an earlier run would have left it. Only the key's presence
    // matters here.
    _game.Store().SetString("IsAppRatedShowed", "");
    ASSERT_TRUE(_game.LoadAtLevel(5));
    Win({SwipeType::Left, SwipeType::Right});
    EXPECT_FALSE(Offered());
}

}  // namespace
