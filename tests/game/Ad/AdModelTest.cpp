/*
 * Follows a rewarded video from the request to its outcome, and the toast shown when there is
 * none. The first fixture starts a bare model and records two outlets side by side: what the
 * model's subscribers are told and what the event bus carries. A scripted network holds the
 * model's callback until the test answers, which separates the start of a video from its end. The
 * second fixture loads the whole game and steps it in fixed frames to check the toasts' places,
 * fading and reuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLabel.h"
#include "game/Ad/AdMessages.h"
#include "game/Ad/AdModel.h"
#include "game/Enums/GameEvents.h"
#include "game/UI/Messages/MessageContainer.h"
#include "game/UI/Messages/MessageUI.h"
#include "korvel/Localization/Localization.h"
#include "korvel/Model/Models.h"
#include "korvel/Tools/AppEventsProvider.h"
#include "korvel/UI/GameUI.h"
#include "tests/testing/Harness.h"

namespace {

using Game::GameEvents;
using Game::Ad::AdMessages;
using Game::Ad::AdModel;
using Game::Ad::AdType;
using Game::Ad::AdWatchType;
using Game::Ad::AdWrapper;
using Korvel::Tools::AppEventArg;
using Korvel::Tools::AppEventsProvider;
using Korvel::Tools::EnumValue;

// An advert network that answers when the test says so.
class ScriptedNetwork final : public AdWrapper {
  public:
    explicit ScriptedNetwork(bool available) : _available(available) {}

    void Init() override {}
    // Counting the starts shows that adding a network to a model that already runs also starts it.
    void Start() override { ++Started; }
    // The callback is kept, not called, so a test can look at the state while the video is still
    // playing and then choose the outcome.
    void ShowRewardedVideo(ShowedCallback action) override { Pending = std::move(action); }
    bool RewardVideoAvailable() override { return _available; }

    ShowedCallback Pending;
    int Started = 0;

  private:
    bool _available;
};

// Screens that record the messages the advert model asks them to show.
class RecordingMessages final : public AdMessages {
  public:
    void Show(const std::string& text) override { Shown.push_back(text); }

    std::vector<std::string> Shown;
};

// What the bus carried: the event and its arguments.
struct Raised {
    EnumValue Type;
    std::vector<AppEventArg> Parameters;
    // Member-wise equality lets a whole list of raised events be compared at once: event,
    // arguments and order, with no extras.
    bool operator==(const Raised&) const = default;
};

class AdModelTest : public ::testing::Test {
  protected:
    // Listening begins before the model is built, so an event raised by its start would be
    // recorded too and spoil the exact comparisons in the tests.
    AdModelTest() {
        _token =
            AppEventsProvider::Action.Subscribe([this](EnumValue type, std::span<const AppEventArg> args) {
                // A span doesn't own its elements, so the arguments are copied into a vector that
                // can outlive the call.
                _raised.push_back({type, {args.begin(), args.end()}});
            });
        _model = std::make_shared<AdModel>();
        _model->Init();
        _model->Start();
    }

  public:
    // The bus is static and the callback captures this fixture. Left subscribed, it would write
    // into a destroyed object when a later test raises an event.
    ~AdModelTest() override { AppEventsProvider::Action.Unsubscribe(_token); }

  protected:
    // A subscriber that records what it is told.
    void Subscribe() {
        // Each call adds one more subscriber writing to the same list, so two calls turn one
        // reward into {true, true}.
        _model->AdEvent.Subscribe([this](bool rewarded) { _told.push_back(rewarded); });
    }

    std::shared_ptr<AdModel> _model;
    std::vector<Raised> _raised;
    std::vector<bool> _told;
    Engine::EventToken _token;
};

TEST_F(AdModelTest, WithoutANetworkAVideoIsWatchedAtOnce) {
    Subscribe();
    Subscribe();
    _model->ShowAd(AdType::None);
    EXPECT_EQ(_told, (std::vector<bool>{true, true})) << "every subscriber hears of the reward once";
    EXPECT_EQ(_raised, (std::vector<Raised>{{GameEvents::VideoAdShowed, {AdType::None}}}))
        << "no VideoAdStarted: nothing was handed to a network";
    // An outcome uses its subscribers up: whoever wants to hear of the next video has to subscribe
    // again.
    EXPECT_FALSE(_model->AdEvent.HasSubscribers());
}

TEST_F(AdModelTest, AnUnavailableVideoIsAMessageOnTheInstalledScreensAndWithoutThemAnError) {
    _model->AddWrapper(std::make_unique<ScriptedNetwork>(false));
    Subscribe();
    // The current screens are static state, so the test first makes sure that none are installed.
    // With nowhere to show the message, the model logs an error instead.
    AdMessages::SetCurrent(nullptr);
    {
        Engine::LogCapture log;
        _model->ShowAd(AdType::None);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, "not told that no video is ready"), 1);
    }
    auto screens = std::make_shared<RecordingMessages>();
    AdMessages::SetCurrent(screens);
    _model->ShowAd(AdType::None);
    // Takes the screens out again before the checks, so they can't stay installed for later tests.
    // The local pointer keeps them alive for reading what they recorded.
    AdMessages::SetCurrent(nullptr);
    EXPECT_EQ(screens->Shown,
              std::vector<std::string>{Korvel::Localization::Localization::Localized("ads_ended")});
    // Covers both requests above: neither the one with screens nor the one without told the
    // subscriber anything.
    EXPECT_TRUE(_told.empty()) << "a video that is not shown earns nothing";
    EXPECT_TRUE(_raised.empty()) << "nor is it an advert event";
}

struct Outcome {
    AdWatchType Type;
    bool Rewarded;
    std::vector<Raised> Events;
};

TEST_F(AdModelTest, EachOutcomeTellsTheSubscribersOnceAndRaisesItsEvent) {
    auto owned = std::make_unique<ScriptedNetwork>(true);
    // The reference is taken before the move, since owned is null afterwards. It stays good while
    // the model keeps the network.
    ScriptedNetwork& network = *owned;
    _model->AddWrapper(std::move(owned));
    EXPECT_EQ(network.Started, 1);

    // A click counts as watched. Cancelling tells subscribers false but raises no event, while the
    // two errors raise the same event and differ in the stage named first. The 7 is the code
    // passed to the callback and has to arrive unchanged.
    const std::vector<Outcome> outcomes = {
        {AdWatchType::Watched, true, {{GameEvents::VideoAdShowed, {AdType::None}}}},
        {AdWatchType::Clicked, true, {{GameEvents::VideoAdShowed, {AdType::None}}}},
        {AdWatchType::Canceled, false, {}},
        {AdWatchType::ErrorLoaded,
         false,
         {{GameEvents::VideoAdError, {std::string("Load"), 7, AdType::None}}}},
        {AdWatchType::ErrorDisplay,
         false,
         {{GameEvents::VideoAdError, {std::string("Display"), 7, AdType::None}}}},
    };
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(Engine::EnumToString(outcome.Type));
        _told.clear();
        // Needed on every pass, because the previous outcome dropped the subscriber.
        Subscribe();
        _model->ShowAd(AdType::None);
        ASSERT_TRUE(network.Pending) << "the video went to the network";
        // At this point only the start has been raised. The list is cleared next, so that the
        // outcome's events are compared on their own.
        EXPECT_EQ(_raised, (std::vector<Raised>{{GameEvents::VideoAdStarted, {AdType::None, 0}}}));
        _raised.clear();

        network.Pending(outcome.Type, 7);
        EXPECT_EQ(_told, std::vector<bool>{outcome.Rewarded});
        EXPECT_EQ(_raised, outcome.Events);
        EXPECT_FALSE(_model->AdEvent.HasSubscribers()) << "subscribers are told once";
        _raised.clear();
    }
}

TEST_F(AdModelTest, AnOutcomeOutsideTheEnumIsIgnoredAndALateSubscriberHearsOnlyTheNextOutcome) {
    Subscribe();
    // Calls the handler directly, without a request or a network, to pass in a value that no
    // scripted outcome has.
    _model->AdModelOnRewardedVideoShowed(static_cast<AdWatchType>(9), 0);
    EXPECT_TRUE(_told.empty());
    EXPECT_TRUE(_raised.empty());
    EXPECT_TRUE(_model->AdEvent.HasSubscribers()) << "nobody was told, so nobody is dropped";

    _model->AdModelOnRewardedVideoShowed(AdWatchType::Canceled, 0);
    // Captured by reference, so it has to live until the subscription is used up, which the
    // Watched outcome below does.
    std::vector<bool> late;
    _model->AdEvent.Subscribe([&late](bool rewarded) { late.push_back(rewarded); });
    // The first subscriber was told false by the cancellation and dropped, so this reward reaches
    // only the late one and _told stays at one entry.
    _model->AdModelOnRewardedVideoShowed(AdWatchType::Watched, 0);
    EXPECT_EQ(_told, std::vector<bool>{false});
    EXPECT_EQ(late, std::vector<bool>{true});
}

// The toasts, on the shipped game's UI.
class MessagesTest : public ::testing::Test {
  protected:
    // Fixed steps of 10 ms, so that the toasts' times fall on whole frames.
    static constexpr float kStep = 0.01f;

    // Loading happens here and not in a constructor because a fatal assertion in SetUp keeps the
    // test body from running on a game that didn't load.
    void SetUp() override { ASSERT_TRUE(_game.Load()); }

    Game::UI::Messages::MessageContainer& Messages() const {
        // Dereferenced without a check, so it may only be called once the game has loaded.
        return *Korvel::UI::GameUI::Get<Game::UI::Messages::MessageContainer>();
    }
    static float Height(const Engine::Ref<Game::UI::Messages::MessageUI>& message) {
        return message->uiRect()->AnchoredPosition().y;
    }
    // Rounds to the nearest frame count. The float quotient can land just under a whole number,
    // and plain truncation would then lose a frame: 0.6 s has to be 60 steps, not 59.
    void Wait(float seconds) { _game.Step(static_cast<int>(std::lround(seconds / kStep)), kStep); }

    Testing::Harness _game;
};

TEST_F(MessagesTest, AnUnavailableVideoIsNotShownAndThePlayerReadsAToast) {
    // Takes the model the loaded game registered instead of making one, so the message passes
    // through the game's own screens.
    auto model = Korvel::Model::Models::Get<AdModel>();
    ASSERT_NE(model, nullptr) << "the loader registers the advert model";
    model->AddWrapper(std::make_unique<ScriptedNetwork>(false));
    bool told = false;
    model->AdEvent.Subscribe([&told](bool) { told = true; });

    model->ShowAd(AdType::None);
    ASSERT_EQ(Messages().Messages().size(), 1u);
    EXPECT_EQ(Messages().Messages()[0]->Text()->Text(),
              Korvel::Localization::Localization::Localized("ads_ended"));
    EXPECT_FALSE(told);
    EXPECT_EQ(_game.Count(GameEvents::VideoAdStarted), 0);
    EXPECT_EQ(_game.Count(GameEvents::VideoAdShowed), 0);
}

TEST_F(MessagesTest, ANewToastComesInAtTheBottomAndTheOthersMoveUpOnePlaceEach) {
    Messages().Show("one");
    Messages().Show("two");
    ASSERT_EQ(Messages().Messages().size(), 2u);
    // Read before any frame has run, so this is the height a toast starts from.
    EXPECT_FLOAT_EQ(Height(Messages().Messages()[1]), Game::UI::Messages::MessageUI::kStartHeight);
    Wait(0.6f);
    // The list runs from oldest to newest, and places are 120 apart with the newest at 0. After a
    // third toast they become 240, 120 and 0.
    EXPECT_FLOAT_EQ(Height(Messages().Messages()[0]), 120.0f);
    EXPECT_FLOAT_EQ(Height(Messages().Messages()[1]), 0.0f);

    Messages().Show("three");
    const auto& shown = Messages().Messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FLOAT_EQ(Height(shown[2]), -100.0f) << "the new one rises from below its place";
    Wait(0.6f);
    EXPECT_FLOAT_EQ(Height(shown[0]), 240.0f);
    EXPECT_FLOAT_EQ(Height(shown[1]), 120.0f);
    EXPECT_FLOAT_EQ(Height(shown[2]), 0.0f);
    EXPECT_EQ(shown[2]->Text()->Text(), "three");
}

TEST_F(MessagesTest, AToastFadesByAStepPerUpdateThenWaitsOutTheFadeAndGoesBackToThePool) {
    Messages().Show("hello");
    // Holding a reference lets the test go on looking at this toast after the container has taken
    // it off its list.
    const Engine::Ref<Game::UI::Messages::MessageUI> toast = Messages().Messages()[0];
    const float duration = toast->Duration();
    Wait(duration);
    // Full strength for the background is 0.8, while the text's is 1.
    EXPECT_FLOAT_EQ(toast->Back()->Color().a, 0.8f) << "still fully shown when its time is up";

    // A toast posted while the first one fades does not stop the fade.
    Messages().Show("second");
    // Eight updates of the fade (its first update comes a frame after the toast's time is up).
    _game.Step(9, kStep);
    // Eight updates have to take the background from 0.8 and the text from 1 to zero, an average
    // of at least 0.1 and 0.125 per update. The last step may overshoot, hence "at most zero".
    EXPECT_LE(toast->Back()->Color().a, 0.0f);
    EXPECT_LE(toast->Text()->Color().a, 0.0f);
    EXPECT_EQ(Messages().Messages().size(), 2u) << "an invisible toast stays until the fade ends";

    Wait(Game::UI::Messages::MessageUI::kFadeDuration);
    ASSERT_EQ(Messages().Messages().size(), 1u);
    EXPECT_EQ(Messages().Messages()[0]->Text()->Text(), "second");
    // The toast is switched off, not destroyed, which is why it can still be asked here.
    EXPECT_FALSE(toast->GetGameObject().ActiveInHierarchy()) << "back in the pool";

    // A reused toast starts clean.
    Wait(duration + Game::UI::Messages::MessageUI::kFadeDuration + 0.1f);
    Messages().Show("again");
    // By now "second" has run out as well, so "again" is first in the list. Without a reset, a
    // reused toast would keep its faded alphas and come up invisible.
    EXPECT_FLOAT_EQ(Messages().Messages()[0]->Back()->Color().a, 0.8f);
    EXPECT_FLOAT_EQ(Messages().Messages()[0]->Text()->Color().a, 1.0f);
}

}  // namespace
