/*
 * Drives BaseButton through simulated clicks, raw engine clicks, hot keys and pointer handlers,
 * and compares what ran, in order, with an expected log. The fixture's Make connects each button's
 * callback and click event to that log, and SetUp adds the click events shared by all buttons.
 * Later fixtures add a label linked through a template and a picture with see-through pixels.
 * Tests clear the log between steps where earlier entries would blur the result. The tutorial gate
 * and the hovered item are static, so they belong to no single button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Log.h"
#include "engine/Input/Input.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/UI/TextLabel.h"
#include "korvel/UI/BaseButton.h"
#include "korvel/UI/InteractableUIItem.h"
#include "tests/korvel/TestEnums.h"
#include "tests/korvel/UiFixture.h"

namespace UiTests {
namespace {

using Korvel::UI::BaseButton;
using Korvel::UI::InteractableUIItem;
using Log = std::vector<std::string>;

// Buttons on a canvas; every button's callback and events, and the global click events, are
// written to one log.
class BaseButtonTest : public UiFixture {
  protected:
    // The root comes first because Make parents its buttons to it. The two events subscribed here
    // are static, so one subscription hears the clicks of every button the test makes.
    void SetUp() override {
        UiFixture::SetUp();
        _root = MakeUiRoot();
        BaseButton::AnyButtonClickedEvent.Subscribe([this] { _log.push_back("any"); });
        BaseButton::ClickSoundEvent.Subscribe(
            [this](int id) { _log.push_back("sound " + std::to_string(id)); });
    }
    // A click on such a button writes its name from the callback and then the name with " clicked"
    // from the event, so the log shows which of the two ran, and when. The default sound of -1
    // stands for no sound. The name is captured by value, because the lambdas outlive this call.
    BaseButton* Make(const std::string& name, glm::vec2 at = {0, 0}, int clickSound = -1) {
        BaseButton* button = MakeButton(name, &_root->GetTransform(), at);
        SetFields(*button, R"({"_clickSound": )" + std::to_string(clickSound) + "}");
        button->SetCallback([this, name] { _log.push_back(name); });
        button->ClickedEvent.Subscribe([this, name] { _log.push_back(name + " clicked"); });
        return button;
    }

    Engine::GameObject* _root = nullptr;
    Log _log;
};

TEST_F(BaseButtonTest, AClickRunsTheCallbackThenTheEventsThenTheSound) {
    struct Case {
        bool Interactable;
        int Sound;
        Log Expected;
    };
    const Case cases[] = {
        {true, 4, {"Play", "Play clicked", "any", "sound 4"}},
        {true, -1, {"Play", "Play clicked", "any"}},  // no sound
        {false, 4, {}},                               // nothing at all, not even the sound
    };
    for (const Case& c : cases) {
        BaseButton* button = Make("Play", {0, 0}, c.Sound);
        button->SetInteractable(c.Interactable);
        _log.clear();
        button->SimulateClick();
        EXPECT_EQ(_log, c.Expected) << c.Interactable << " " << c.Sound;
        // Removed at once, so that the next case starts without another button called "Play" in
        // the same place.
        Engine::Scene::DestroyImmediate(&button->GetGameObject());
    }
}

TEST_F(BaseButtonTest, TheEngineButtonsClickIsTheButtonsOnlyListener) {
    BaseButton* button = Make("Play");
    int stale = 0;
    button->GetGameObject().SetActive(false);
    // Subscribed while the object is off, so that switching it on has a foreign listener to drop.
    button->EngineButton()->OnClick.Subscribe([&] { ++stale; });
    button->GetGameObject().SetActive(true);

    button->EngineButton()->OnClick.Raise();
    EXPECT_EQ(stale, 0) << "listeners added before enabling are dropped";
    EXPECT_EQ(_log, (Log{"Play", "Play clicked", "any"}));
}

TEST_F(BaseButtonTest, AButtonShownAgainClicksOnceAndAGoneButtonIsNoLongerCalled) {
    BaseButton* button = Make("Play");
    // Each round runs the enabling code again. If that added a listener without removing the
    // previous one, the single click below would write its entries several times.
    for (int shown = 0; shown < 3; ++shown) {
        button->GetGameObject().SetActive(false);
        button->GetGameObject().SetActive(true);
    }
    _log.clear();
    button->EngineButton()->OnClick.Raise();
    EXPECT_EQ(_log, (Log{"Play", "Play clicked", "any"})) << "one click, however often it was shown";

    // Fetched beforehand, since it can't be asked for once the button is gone. Only the BaseButton
    // component is destroyed, not its object, so this pointer stays valid and can still be raised.
    Engine::Button* engineButton = button->EngineButton();
    Engine::Scene::DestroyImmediate(button);
    _log.clear();
    engineButton->OnClick.Raise();
    EXPECT_TRUE(_log.empty()) << "the engine button outlives the button it clicked for";
}

// A window's buttons are wired as the window is initialised, long before it first shows.
TEST_F(BaseButtonTest, AButtonWiredWhileHiddenClicksOnceWhenShownAndNeverAfterItIsGone) {
    Engine::GameObject* window = MakeRect("Window", &_root->GetTransform(), {0, 0}, {300, 300});
    // Switched off before the buttons are made, so they aren't enabled until the window shows and
    // WireClick below is their first wiring.
    window->SetActive(false);
    BaseButton* shown = MakeButton("Shown", &window->GetTransform());
    BaseButton* gone = MakeButton("Gone", &window->GetTransform());
    int stale = 0;
    for (BaseButton* button : {shown, gone}) {
        // The name is read when the click runs, so a call on the destroyed button would touch a
        // dead object; the test relies on its listener being gone.
        button->SetCallback([this, button] { _log.push_back(button->GetGameObject().Name()); });
        button->WireClick();
    }
    shown->EngineButton()->OnClick.Subscribe([&] { ++stale; });

    Engine::Button* goneEngineButton = gone->EngineButton();
    Engine::Scene::DestroyImmediate(gone);
    goneEngineButton->OnClick.Raise();
    EXPECT_TRUE(_log.empty()) << "a button gone before it was ever shown is not called";

    window->SetActive(true);
    shown->EngineButton()->OnClick.Raise();
    // There is no "Shown clicked" here, because these buttons come straight from MakeButton and
    // have no ClickedEvent listener.
    EXPECT_EQ(_log, (Log{"Shown", "any"})) << "one click, from the wiring made as it showed";
    EXPECT_EQ(stale, 0) << "listeners added while hidden are dropped";
}

TEST_F(BaseButtonTest, AnEngineClickAfterAHoldIsSwallowedOnce) {
    BaseButton* button = Make("Play");
    // The flag is used up by the next engine click: the first raise writes nothing and clears it,
    // and the second runs the normal click with its three entries.
    button->SetSkipEngineButtonClickCallback(true);
    button->EngineButton()->OnClick.Raise();
    EXPECT_TRUE(_log.empty());
    EXPECT_FALSE(button->SkipEngineButtonClickCallback());
    button->EngineButton()->OnClick.Raise();
    EXPECT_EQ(_log.size(), 3u);

    button->SetSkipEngineButtonClickCallback(true);
    // Without this reset, a flag left over from a hold that never ended in a click would swallow
    // the next real one.
    button->OnPointerDown({});
    EXPECT_FALSE(button->SkipEngineButtonClickCallback()) << "a new press starts afresh";
}

TEST_F(BaseButtonTest, TheTutorialGateLetsOnlyItsButtonThroughOnce) {
    BaseButton* a = Make("A", {-200, 0});
    BaseButton* b = Make("B", {200, 0});
    // While the gate is set, clicks on other buttons are dropped and leave it in place. The
    // allowed button's own click opens it again by setting it to null, after which B works as
    // usual.
    BaseButton::SetAllowedTutorialButton(a);

    b->SimulateClick();
    EXPECT_TRUE(_log.empty());
    a->SimulateClick();
    EXPECT_EQ(_log, (Log{"A", "A clicked", "any"}));
    EXPECT_EQ(BaseButton::AllowedTutorialButton(), nullptr);
    _log.clear();
    b->SimulateClick();
    EXPECT_EQ(_log, (Log{"B", "B clicked", "any"}));
}

TEST_F(BaseButtonTest, AHotKeyRunsOnlyTheCallbackOfAnInteractableButton) {
    BaseButton* a = Make("A", {-200, 0}, 2);
    BaseButton* b = Make("B", {200, 0});
    a->SetHotKey(Engine::KeyCode::Escape);
    BaseButton::SetAllowedTutorialButton(b);  // the gate does not apply to hot keys

    a->UpdateMe(kDt);
    EXPECT_TRUE(_log.empty()) << "the key is not down";
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    a->UpdateMe(kDt);
    EXPECT_EQ(_log, (Log{"A"})) << "no events, no sound";
    // No frame step lies between these updates, so the key is still down and the interactable flag
    // alone stops the callback.
    a->SetInteractable(false);
    a->UpdateMe(kDt);
    EXPECT_EQ(_log, (Log{"A"}));
    b->UpdateMe(kDt);
    EXPECT_EQ(_log, (Log{"A"})) << "a button without a hot key ignores keys";
    // The gate still points at B, so a hot key neither obeys the gate nor uses it up.
    EXPECT_EQ(BaseButton::AllowedTutorialButton(), b);
}

TEST_F(BaseButtonTest, SetInteractableAlwaysTellsItsListeners) {
    BaseButton* button = Make("Play");
    int changes = 0;
    button->InteractableChangedEvent.Subscribe([&] { ++changes; });
    // A new button is already interactable, so this call changes nothing, yet it counts as one of
    // the two notifications. Listeners therefore can't take the event as proof of a change.
    button->SetInteractable(true);
    button->SetInteractable(false);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(button->Interactable());
}

TEST_F(BaseButtonTest, AlphaChangesOnlyTheAlphaOfTheImageAndTheLabel) {
    // The label is linked through a template, as in the game.
    Engine::GameObject* placed =
        Place("Templates/Button", R"({"$type": "Template", "root": {"name": "Play", "id": 1,
        "transform": {"type": "RectTransform"},
        "components": [{"type": "Image", "fields": {"_color": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 1}}},
                       {"type": "Button"},
                       {"type": "BaseButton", "fields": {"_text": {"ref": 2}}}],
        "children": [{"name": "Text", "id": 2, "transform": {"type": "RectTransform"},
                      "components": [{"type": "TextLabel", "fields": {"_color": {"r": 0.9, "g": 0.8, "b": 0.7, "a": 1}}}]}]}})",
              &_root->GetTransform());
    auto* button = placed->GetComponent<BaseButton>();
    // Red, green and blue start out different in the image and the label, so the checks below
    // would catch a colour copied from one to the other as well as a lost channel.
    button->SetAlpha(0.5f);
    EXPECT_EQ(placed->GetComponent<Engine::Image>()->Color(), Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    auto* placedLabel =
        placed->GetTransform().Find("Text")->GetGameObject().GetComponent<Engine::TextLabel>();
    EXPECT_EQ(placedLabel->Color(), Engine::Color(0.9f, 0.8f, 0.7f, 0.5f));
    EXPECT_FLOAT_EQ(button->Alpha(), 0.5f);
}

// A button whose label is linked through a template, as in the game, with its own token.
class LabelledButtonTest : public BaseButtonTest {
  protected:
    // The label is linked by the template's "ref": 2, which points at the child with that id. The
    // table is written here, but no language is applied, so a test starts with tokens shown as
    // they are until it applies one.
    void SetUp() override {
        BaseButtonTest::SetUp();
        Engine::GameObject* placed =
            Place("Templates/Labelled", R"({"$type": "Template", "root": {"name": "Next",
            "id": 1, "transform": {"type": "RectTransform"},
            "components": [{"type": "Image"}, {"type": "Button"},
                           {"type": "BaseButton", "fields": {"_text": {"ref": 2}, "_localizationToken": "next_level"}}],
            "children": [{"name": "Text", "id": 2, "transform": {"type": "RectTransform"},
                          "components": [{"type": "TextLabel"}]}]}})",
                  &_root->GetTransform());
        _button = placed->GetComponent<BaseButton>();
        _label = placed->GetTransform().Find("Text")->GetGameObject().GetComponent<Engine::TextLabel>();
        Write("LocalizationsContainer", R"({"$type": "LocalizationsContainer", "Localization": [
            {"Token": "next_level", "Translations": ["Дальше", "Next"]},
            {"Token": "play", "Translations": ["Играть", "Play"]},
            {"Token": "red", "Translations": ["Красный", "Red!"]}]})");
    }
    BaseButton* _button = nullptr;
    Engine::TextLabel* _label = nullptr;
};

TEST_F(LabelledButtonTest, BrokenColourMarkupIsShownAsWritten) {
    // The colour has four hex digits and the closing tag lacks its ">", so neither end forms a
    // valid tag.
    _button->SetDisplayText("<color=#FF00>Go</color");
    EXPECT_EQ(_button->Text(), "<color=#FF00>Go</color");
    std::string shown;
    for (const Engine::TextLabel::Run& run : _label->Runs()) {
        EXPECT_FALSE(run.TagColor.has_value());
        // Joining the runs rebuilds the whole shown text, however the label chose to split it.
        shown += run.Text;
    }
    EXPECT_EQ(shown, "<color=#FF00>Go</color") << "every character is shown, none is taken for markup";
}

TEST_F(LabelledButtonTest, TokensShowTheTextsOfTheCurrentLanguage) {
    _button->SetText("play");
    EXPECT_EQ(_button->Text(), "play") << "before any language: the token itself";

    Korvel::Localization::Localization::ApplyLanguage(Korvel::Localization::Language::En);
    _button->SetText("play");
    EXPECT_EQ(_label->Text(), "Play");
    _button->SetText(KorvelTests::Colour::Red);
    // The text differs from the enumerator's name by its "!", so it must have come from the table.
    EXPECT_EQ(_label->Text(), "Red!");
    _button->UpdateLocalization();
    // UpdateLocalization goes back to the button's own "_localizationToken" and drops whatever
    // SetText showed last.
    EXPECT_EQ(_label->Text(), "Next");
    _button->SetText("no_such_token");
    EXPECT_EQ(_label->Text(), "no_such_token");
}

TEST_F(BaseButtonTest, PointerActionsRunOnlyWhileInteractableAndTrackTheHoveredItem) {
    BaseButton* button = Make("Play");
    button->SetOnEnter([this] { _log.push_back("enter"); });
    button->SetOnExit([this] { _log.push_back("exit"); });
    button->SetOnDown([this] { _log.push_back("down"); });
    button->SetOnUp([this] { _log.push_back("up"); });
    // Opens a frame, so that the interaction can be checked against a definite frame count.
    Engine::Time::BeginFrame(kDt);
    button->OnPointerEnter({});
    EXPECT_TRUE(InteractableUIItem::IsOver());
    EXPECT_EQ(InteractableUIItem::LastInteractionFrame(), Engine::Time::FrameCount());
    button->OnPointerDown({});
    button->OnPointerUp({});
    button->OnPointerExit({});
    EXPECT_FALSE(InteractableUIItem::IsOver());
    // Make also connected the click callback and events, and none of them appear: releasing the
    // pointer over a button runs only the up action, as clicks come from the engine button.
    EXPECT_EQ(_log, (Log{"enter", "down", "up", "exit"})) << "a quick release is no click of a button";

    _log.clear();
    button->SetInteractable(false);
    button->OnPointerEnter({});
    button->OnPointerDown({});
    button->OnPointerUp({});
    EXPECT_TRUE(_log.empty());
    // No OnPointerExit is sent, so switching the object off has to clear the hovered item by
    // itself.
    button->GetGameObject().SetActive(false);
    EXPECT_FALSE(InteractableUIItem::IsOver()) << "a switched-off item is no longer under the pointer";
}

TEST_F(BaseButtonTest, AButtonWithoutAnEngineButtonSaysSoWhenClicked) {
    Engine::GameObject* object = MakeRect("Bare", &_root->GetTransform());
    // The object gets an image but no engine button, which leaves SimulateClick nothing to click
    // through: it logs an error and the callback doesn't run.
    object->AddComponent<Engine::Image>();
    auto* button = object->AddComponent<BaseButton>();
    int clicks = 0;
    button->SetCallback([&] { ++clicks; });
    Engine::LogCapture log;
    button->SimulateClick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "'Bare' has no Button component"), 1);
}

// A button whose 2 × 2 picture is see-through on its left half, placed at the canvas centre.
class TransparentPixelTest : public BaseButtonTest {
  protected:
    // The texture starts fully clear and only column 1 is painted, in both rows, so the right half
    // is solid. The raw texture pointer is taken before the move, which empties the unique_ptr.
    // The fixture owns the sprite because the button is given only a raw pointer and goes on using
    // it after this returns.
    BaseButton* MakeShaped() {
        std::unique_ptr<Engine::Texture> texture = Engine::Texture::Create(2, 2, Engine::Color::Clear());
        texture->SetPixel(1, 0, Engine::Color::White());
        texture->SetPixel(1, 1, Engine::Color::White());
        _texture = texture.get();
        _sprite = Engine::Sprite::Create(std::move(texture));
        BaseButton* button = Make("Shape");
        SetFields(*button, R"({"_ignoreTransparentPixel": true})");
        button->SetSprite(_sprite.get());
        return button;
    }
    // The step after moving the mouse gives the scene a frame at the new position before the test
    // clicks.
    void PointAt(glm::vec2 canvasPoint) {
        Engine::Input::SetMousePosition(ScreenAt(canvasPoint));
        Step();
    }
    Engine::Texture* _texture = nullptr;
    std::unique_ptr<Engine::Sprite> _sprite;
};

TEST_F(TransparentPixelTest, ClicksOnSeeThroughPixelsAreIgnored) {
    BaseButton* button = MakeShaped();
    // Points 30 units left of the centre fall on the clear column and those to the right on the
    // white one, whatever their height. At 400 the pointer is off the button, so no pixel is
    // looked up and the click counts.
    const struct {
        glm::vec2 At;
        bool Accepted;
    } cases[] = {
        {{-30, -30}, false}, {{-30, 30}, false}, {{30, -30}, true},
        {{30, 30}, true},    {{400, 0}, true},  // the pointer is elsewhere (a back area, a repeat): not
                                                // tested
    };
    for (const auto& c : cases) {
        PointAt(c.At);
        _log.clear();
        button->SimulateClick();
        EXPECT_EQ(!_log.empty(), c.Accepted) << c.At.x << "," << c.At.y;
    }
}

TEST_F(TransparentPixelTest, AnUnreadablePictureIsReportedAtEveryClickAndTheClickGoesOn) {
    BaseButton* button = MakeShaped();
    // The sprite owns the texture, so this pointer is still valid. The point chosen next lies on
    // the clear half, where a readable picture would have refused the click.
    _texture->ReleasePixels();
    PointAt({-30, 0});
    Engine::LogCapture log;
    button->SimulateClick();
    button->SimulateClick();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Image: Shape is not readable"), 2);
    // Counts exact matches, so only the callback's entries are counted and not "Shape clicked".
    EXPECT_EQ(std::count(_log.begin(), _log.end(), "Shape"), 2);
}

}  // namespace
}  // namespace UiTests
