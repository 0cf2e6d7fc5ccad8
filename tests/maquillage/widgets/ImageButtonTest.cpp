/*
 * Tests the image button in its several roles: toggle, sender of a fixed value, stepper, option
 * selector and key in a group. ImageButtonTest loads the skin below and follows presses to the
 * deck and states back, while the ImageButtonValues, ImageButtonGroups and ImageButtonSources
 * tests set up buttons by hand. SourcedSelector adds a registered list and a script handler. Deck
 * states and values from other threads arrive through the message loop, so a test has to wait for
 * one state to show before it relies on the next.
 */
#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "tests/maquillage/widgets/WidgetPictures.h"
#include "tests/maquillage/widgets/WidgetSkinFixture.h"

#include <array>
#include <thread>

namespace
{

using control::ControlValue;
using maquillage::StylableImageButtonComponent;
using widget_skin::WidgetSkinFixture;

// In "count" the controlOffset of 1 lies between the two numberings: control value 0 belongs to
// option id 1, so ids start at 1 while the control starts at 0. Its separators share ids with real
// options and also stand at both ends of the list. "pair" has no control address and works on its
// own, and "tempo" and "volume" send without listening.
const char* const buttons = R"(
  <button id="play" class="pad" onClickControlAddressOut="$play" controlAddressIn="$play">Play
    <param name="toggleable" value="true"/>
  </button>
  <button id="count" class="pad" controlAddressIn="$count" onClickControlAddressOut="$count">none
    <param name="controlOffset" value="1"/>
    <option id="1">---</option>
    <option id="1">zero</option>
    <option id="2">---</option>
    <option id="2">one</option>
    <option id="3">two</option>
    <option id="0">---</option>
  </button>
  <button id="tempo" class="pad" onClickControlAddressOut="$tempo">fast
    <param name="realControlValue" value="120.5"/>
  </button>
  <button id="volume" class="pad" onClickControlAddressOut="$volume">down
    <param name="normalControlValueDelta" value="-0.25"/>
  </button>
  <button id="pair" class="pad">
    <param name="hideComboIfUnnecessary" value="true"/>
    <param name="unit" value=" dB"/>
    <option id="1">low</option>
    <option id="2">high</option>
  </button>
  <button id="reset" class="pad" onClickControlAddressOut="$reset">reset</button>
  <button id="ghost" class="pad">
    <param name="editable" value="false"/>
    <option id="1">a</option>
    <option id="2">b</option>
  </button>
)";

class ImageButtonTest : public WidgetSkinFixture
{
protected:
    ImageButtonTest() { loadSkin (buttons); }
};

TEST_F (ImageButtonTest, AClickTogglesTheControlAndItsStateComesBack)
{
    auto& play = widget<StylableImageButtonComponent> ("play");
    widget_pictures::expectLooksLikeReference (play, "button-toggle-off");

    press (play);
    // The message to the deck is checked first, and then the toggle state once the answer had time
    // to arrive through the message loop.
    ASSERT_TRUE (deckReceived ("play=true"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return play.getToggleState(); }));
    widget_pictures::expectLooksLikeReference (play, "button-toggle-on");

    // The engine turns it off on its own: the button follows without sending anything back.
    deck.received.clear();
    ASSERT_TRUE (stateComesBack (deck.play, ControlValue::logic (false), [&] { return ! play.getToggleState(); }));
    EXPECT_TRUE (deck.received.isEmpty());
}

// A busy message thread may take its time over a press: what the button dispatches carries the
// moment the press happened (a tapped tempo is timed by it).
TEST_F (ImageButtonTest, WhatAPressDispatchesHappenedWhenThePressDid)
{
    auto& reset = widget<StylableImageButtonComponent> ("reset");
    auto pressed = test_support::mouseEventOn (reset, { 5.0f, 5.0f });
    const auto twoSecondsAgo = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2.0);
    // A copy of a normal press with both its event time and its mouse-down time set two seconds
    // back. The 1 is the click count, and false says that the mouse was not dragged.
    const juce::MouseEvent late (pressed.source, pressed.position, pressed.mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &reset, &reset,
                                 twoSecondsAgo, pressed.position, twoSecondsAgo, 1, false);
    const auto before = juce::Time::getMillisecondCounterHiRes();
    reset.mouseDown (late);
    // The release carries the present time, so a button that took its moment from the release
    // would miss the expected value by two seconds.
    reset.mouseUp (test_support::mouseEventOn (reset, { 5.0f, 5.0f }));
    ASSERT_TRUE (deckReceived ("reset"));
    // The deck's moment is on the millisecond counter while the event carries clock time, so the
    // button has to convert between them. The 100 ms of tolerance cover the time that passes
    // between the two readings.
    EXPECT_NEAR (deck.resetHappenedAt, before - 2000.0, 100.0);
}

TEST_F (ImageButtonTest, SeparatorsStandOnlyBetweenOptions)
{
    auto& count = widget<StylableImageButtonComponent> ("count");
    juce::StringArray shape;

    for (const auto& option : count.getOptions())
        shape.add (option->isSeparator() ? "-" : option->text);

    // The skin lists separator, zero, separator, one, two, separator. The first and the last have
    // no option on one side and drop out, which leaves the one between zero and one.
    EXPECT_EQ (shape.joinIntoString (","), "zero,-,one,two");
}

TEST_F (ImageButtonTest, AMenuChoiceSendsTheSelectedValueAndStatesSelectWithTheOffset)
{
    auto& count = widget<StylableImageButtonComponent> ("count");
    // States arrive in order: once this one shows, the broadcast made on connecting cannot
    // change the selection under the test any more.
    ASSERT_TRUE (stateComesBack (deck.count, ControlValue::integer (0), [&] { return count.getText() == "zero"; }));

    press (count);
    EXPECT_TRUE (count.isMenuShowing());
    press (count); // a second press while the menu is open opens nothing more
    // The menu closes by way of the message loop, so isMenuShowing() is waited for and not read at
    // once.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! count.isMenuShowing(); }));

    // The press sent the selection shown, and the deck answers with its state. States arrive in
    // order: once this one shows, that answer cannot put "zero" back under the choice below.
    ASSERT_TRUE (stateComesBack (deck.count, ControlValue::integer (1), [&] { return count.getText() == "one"; }));

    // Selects by option id, as text: id 3 less the offset of 1 is the 2 that the deck receives.
    count.invokeMethod ("setSelectedId", "3");
    ASSERT_TRUE (deckReceived ("count=2"));
    EXPECT_EQ (count.getText(), "two");
    widget_pictures::expectLooksLikeReference (count, "button-selector-two");

    ASSERT_TRUE (stateComesBack (deck.count, ControlValue::integer (0), [&] { return count.getText() == "zero"; }));
    // The way back adds the offset: control value 0 selects id 1. By the same rule the 7 below
    // would need id 8, which no option has.
    EXPECT_EQ (count.getSelectedId(), 1);

    // An integer naming no option selects nothing: the default text, in the disabled look.
    ASSERT_TRUE (stateComesBack (deck.count, ControlValue::integer (7), [&] { return count.hasNoSelection(); }));
    EXPECT_EQ (count.getText(), "none");
    widget_pictures::expectLooksLikeReference (count, "button-selector-none");
}

TEST_F (ImageButtonTest, ValueButtonsSendTheirValueOrStepByTheControlKind)
{
    press (widget<StylableImageButtonComponent> ("tempo"));
    EXPECT_TRUE (deckReceived ("tempo=120.5"));

    // The volume button has a step and no incoming address, so the starting value is set on the
    // deck: 0.75 - 0.25 = 0.5.
    deck.setVolume (0.75);
    press (widget<StylableImageButtonComponent> ("volume"));
    EXPECT_TRUE (deckReceived ("volume=0.5"));
}

TEST_F (ImageButtonTest, TwoOptionsAlternateWithoutAMenu)
{
    auto& pair = widget<StylableImageButtonComponent> ("pair");
    juce::StringArray shown;

    // Nothing is selected at first, so the first press takes the first option, the second press
    // the other one, and the third comes back round.
    for (int i = 0; i < 3; ++i)
    {
        press (pair);
        shown.add (pair.getText());
    }

    EXPECT_EQ (shown.joinIntoString (","), "low dB,high dB,low dB");
    EXPECT_FALSE (pair.isMenuShowing());
}

TEST_F (ImageButtonTest, AnOpenMenuAndTheOptionsGoWithTheSkin)
{
    auto& count = widget<StylableImageButtonComponent> ("count");
    press (count);
    ASSERT_TRUE (count.isMenuShowing());

    // Deletes the widgets while the menu is still open. The posted messages run before the counts
    // are read, so clean-up that was put off has happened by then.
    maquillage::LayoutManager::deleteInstance();
    test_support::runPostedMessages();
    EXPECT_EQ (StylableImageButtonComponent::getLiveInstanceCount(), 0);
    EXPECT_EQ (StylableImageButtonComponent::Option::getLiveInstanceCount(), 0);
    // dismissAllActiveMenus() returns false when it finds no open menu.
    EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), false);
}

TEST_F (ImageButtonTest, AButtonThatIsNotEditableLetsClicksThroughAndOpensNothing)
{
    auto& ghost = widget<StylableImageButtonComponent> ("ghost");
    EXPECT_FALSE (ghost.hitTest (5, 5));
    // The press goes straight to the button without asking hitTest(), so the button itself has to
    // refuse to open a menu.
    press (ghost);
    EXPECT_FALSE (ghost.isMenuShowing());
}

TEST_F (ImageButtonTest, MenuItemHeightFollowsTheButtonWithinLimits)
{
    auto& pair = widget<StylableImageButtonComponent> ("pair");

    // Between 12 and 24 the item height equals the button's height; 40 is cut to 24 and 10 is
    // raised to 12. The first pair names its type so that the list of pairs can be deduced.
    for (const auto& [height, expected] : { std::pair { 40, 24 }, { 10, 12 }, { 18, 18 } })
    {
        pair.setSize (80, height);
        EXPECT_EQ (pair.getMenuItemHeight(), expected) << height;
    }
}

//==================================================================================================
// Control values reaching a button, rule by rule

struct ValueCase
{
    const char* params;
    ControlValue value;
    const char* expectedText;
    bool expectedToggle;
};

TEST (ImageButtonValues, IncomingValuesSelectToggleOrShowByTheirKind)
{
    // A logic value picks the second option for true and the first for false. A button with a
    // controlValue or stringControlValue compares: an equal value turns it on, another turns it
    // off, and the label stays. A string that matches an option's text selects it without
    // toggling, and one that matches none is shown itself. In the last case the capital is made
    // after the units are joined, so it falls on the "x" of the preunit.
    const ValueCase cases[] = {
        { R"(<option id="1">off</option><option id="2">on</option>)", ControlValue::logic (true), "on", true },
        { R"(<option id="1">off</option><option id="2">on</option>)", ControlValue::logic (false), "off", false },
        { R"(<param name="controlValue" value="0.5"/>)", ControlValue::normal (0.5), "label", true },
        { R"(<param name="controlValue" value="0.5"/>)", ControlValue::normal (0.25), "label", false },
        { R"(<param name="controlValue" value="3"/>)", ControlValue::integer (3), "label", true },
        { R"(<param name="stringControlValue" value="hot"/>)", ControlValue::string ("hot"), "label", true },
        { R"(<option id="1">a</option><option id="2">b</option>)", ControlValue::string ("b"), "b", false },
        { R"(<option id="1">a</option><option id="2">b</option>)", ControlValue::string ("elsewhere"), "elsewhere", false },
        { R"(<param name="unit" value="%"/>)", ControlValue::integer (42), "42%", false },
        { R"(<param name="preunit" value="x"/><param name="firstCharacterIsUpperCase" value="true"/>)",
          ControlValue::string ("yz"), "Xyz", false },
    };

    for (const auto& c : cases)
    {
        // A new button for each case, so no selection or toggle state carries over to the next.
        StylableImageButtonComponent button;
        const auto element = juce::parseXML (juce::String ("<button>") + c.params + "</button>");
        button.initialise ({}, "label", nullptr, nullptr, element.get());
        button.setControlValue ({}, c.value);
        EXPECT_EQ (button.getText(), c.expectedText) << c.params;
        EXPECT_EQ (button.getToggleState(), c.expectedToggle) << c.params;
    }
}

TEST (ImageButtonValues, ControlValueParameterAnswersWhateverIsSelected)
{
    StylableImageButtonComponent button;
    const auto element = juce::parseXML (R"(<button><param name="controlValue" value="0.5"/>
        <param name="selectionOffset" value="10"/><option id="1">a</option><option id="2">b</option></button>)");
    button.initialise ({}, {}, nullptr, nullptr, element.get());
    // Option 2 with a selectionOffset of 10 would answer 11, as the second button shows, but a
    // controlValue parameter takes precedence over the selection.
    button.setSelectedId (2, true);
    EXPECT_EQ (button.getControlValue ({}), ControlValue::normal (0.5));

    StylableImageButtonComponent plain;
    plain.initialise ({}, {}, nullptr, nullptr, juce::parseXML (R"(<button><param name="selectionOffset" value="10"/>
        <option id="1">a</option><option id="2">b</option></button>)").get());
    plain.setSelectedId (2, true);
    // The second option counts as 1 from zero, and 1 + 10 gives 11.
    EXPECT_EQ (plain.getControlValue ({}), ControlValue::integer (11));
}

TEST (ImageButtonValues, ATriggerFlashesOnlyAnEnabledButton)
{
    StylableImageButtonComponent button;
    button.initialise ({}, {}, nullptr, nullptr, nullptr);
    button.setControlValue ({}, ControlValue::trigger());
    // The flash starts within the call itself. It ends later through the message loop, which is
    // why the next check waits.
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] { return button.getState() == juce::Button::buttonNormal; }));

    // Disabled once the first flash is over, so a pressed look afterwards could come from the
    // second trigger alone.
    button.setEnabled (false);
    button.setControlValue ({}, ControlValue::trigger());
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST (ImageButtonValues, ValuesFromOtherThreadsArriveOnTheMessageThreadInOrder)
{
    StylableImageButtonComponent button;
    button.initialise ({}, {}, nullptr, nullptr, nullptr);

    // The thread has posted its 101 values and ended before the messages run. Whichever value is
    // handled last stays on the button, so "100" shows that the final one was not overtaken.
    std::thread engine ([&]
                        {
                            for (int i = 0; i <= 100; ++i)
                                button.setControlValue ({}, ControlValue::integer (i));
                        });
    engine.join();
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (button.getText(), "100");
}

TEST (ImageButtonValues, DisabledOptionsCannotBeSelectedUnlessAlreadySelected)
{
    StylableImageButtonComponent button;
    button.initialise ({}, "-", nullptr, nullptr,
                       juce::parseXML (R"(<button><option id="1">a</option><option id="2" enabled="false">b</option></button>)").get());
    // Option 2 starts out disabled, so the selection is refused and the default text stays.
    button.setSelectedId (2, true);
    EXPECT_EQ (button.getText(), "-");

    button.setSelectedId (1, true);
    // The selected option keeps its enabled state, so the button does not end up showing a choice
    // that is disabled.
    button.setOptionEnabled (1, false);
    EXPECT_TRUE (button.findOption (1)->isEnabled());
}

TEST (ImageButtonGroups, ADragPressesEachKeyOfTheGroupItPassesOver)
{
    // Declared before the keys, so the keys are destroyed first and leave a parent that still
    // exists.
    juce::Component keyboard;
    keyboard.setSize (300, 40);
    keyboard.setVisible (true);
    std::array<StylableImageButtonComponent, 4> keys;
    const char* const groups[] = { "keys", "keys", "keys", "other" };

    for (size_t i = 0; i < keys.size(); ++i)
    {
        keys[i].initialise ({}, "k" + juce::String ((int) i), nullptr, nullptr,
                            juce::parseXML (juce::String ("<button><param name='toggleable' value='true'/><param name='mouseGroup' value='")
                                            + groups[i] + "'/></button>")
                                .get());
        keyboard.addAndMakeVisible (keys[i]);
        // Keys are 60 wide and start every 70 pixels: 0 to 60, 70 to 130, 140 to 200 and 210 to
        // 270. The first begins at 0, so positions relative to it are also positions on the
        // keyboard.
        keys[i].setBounds ((int) i * 70, 0, 60, 40);
    }

    // The events all go to the key where the press began, as JUCE delivers a drag, so that key has
    // to find the others under the pointer.
    juce::Component& first = keys[0];
    first.mouseDown (test_support::mouseEventOn (first, { 10.0f, 10.0f }));

    // The positions hit key 0, key 1 twice, key 2 and then key 3 of the other group. The second
    // hit on key 1 must not toggle it again, or it would end up off.
    for (const auto x : { 20.0f, 80.0f, 90.0f, 150.0f, 220.0f })
        first.mouseDrag (test_support::mouseEventOn (first, { x, 10.0f }));

    // Over the key of another group the drag lets go of the last key of its own.
    EXPECT_TRUE (keys[0].getToggleState());
    EXPECT_TRUE (keys[1].getToggleState());
    EXPECT_TRUE (keys[2].getToggleState());
    EXPECT_FALSE (keys[3].getToggleState());
    // Its toggle stays on, but the pressed look is gone since the drag moved on to another key.
    EXPECT_EQ (keys[1].getState(), juce::Button::buttonNormal);

    // Goes back onto a key of the group and lets go there, so the release has to reach the key
    // under the pointer as well as the one where the press began.
    first.mouseDrag (test_support::mouseEventOn (first, { 150.0f, 10.0f }));
    first.mouseUp (test_support::mouseEventOn (first, { 150.0f, 10.0f }));
    EXPECT_EQ (keys[2].getState(), juce::Button::buttonNormal);
    EXPECT_EQ (keys[0].getState(), juce::Button::buttonNormal);
}

//==================================================================================================
// Data sources

/** A selector of a registered list with a handler for the performer's picks, as the pad editor's
    FX selector is: the list is registered before the skin loads, its first entry chosen. */
class SourcedSelector : public WidgetSkinFixture
{
protected:
    SourcedSelector()
    {
        for (const auto* text : { "none", "glow" })
        {
            juce::PropertySet entry;
            entry.setValue ("default", text);
            effects.addItem (entry, false);
        }

        // Entries of the source count from 0, while the option ids that pick() uses count from 1:
        // entry 0 is id 1, "none".
        effects.setSelected (0, true, false);
        maquillage::DataSourceRegistry::getInstance().registerDataSource (&effects, false);
        // The console is shared and outlives a single test, so older lines are dropped before the
        // skin loads and can log its own.
        maquillage::DeveloperConsole::getInstance().clear();
        loadSkin (R"(<button id="effect" class="pad" dataSource="data://test/effects" onSubmit="picked"/>)",
                  "function picked (entry) { log ('picked ' + entry); }");
    }

    ~SourcedSelector() override
    {
        // Takes down the selector before the list it listens to. effects is a member and dies
        // after this body, so the registry has to let go of it here.
        maquillage::LayoutManager::deleteInstance();
        maquillage::DataSourceRegistry::getInstance().unregisterDataSource (&effects);
    }

    /** Chooses the entry as the menu does, and waits until the handler logged it. */
    bool pick (int entry)
    {
        const auto line = "picked " + juce::String (entry);
        // Counts the matching lines beforehand and waits for one more, so a line left by an
        // earlier pick of the same entry does not end the wait.
        const auto before = linesWith (line).size();
        widget<StylableImageButtonComponent> ("effect").invokeMethod ("setSelectedId", juce::String (entry));
        return test_support::runMessageLoopUntil ([&] { return linesWith (line).size() > before; });
    }

    // Compares by fragment, so one function finds a certain pick, any pick or the error lines.
    static juce::StringArray linesWith (const juce::String& fragment)
    {
        juce::StringArray found;
        for (const auto& line : maquillage::DeveloperConsole::getInstance().getLines())
            if (line.text.contains (fragment))
                found.add (line.text);
        return found;
    }

    maquillage::DataSource effects { "data://test/effects", maquillage::DataSource::singleSelection, maquillage::DataSource::allAvailable };
};

// The list's choice, shown as the selector is built (before the head's scripts are defined, and
// again when the skin is loaded anew), runs none of its handlers: only the performer's picks do.
TEST_F (SourcedSelector, TheListsChoiceShownWhileTheSkinIsBuiltRunsNoHandler)
{
    EXPECT_EQ (widget<StylableImageButtonComponent> ("effect").getText(), "none");
    // Picks the entry that is not the list's current choice, so its line differs from the one that
    // building the selector could have logged. Waiting for it also gives a handler queued during
    // the load time to run before the next check.
    ASSERT_TRUE (pick (2)) << "a pick ran no handler";
    EXPECT_FALSE (linesWith ("picked").contains ("picked 1")) << "the built selector ran its handler: " << linesWith ("picked").joinIntoString (", ");
    EXPECT_TRUE (effects.isSelected (1)) << "the pick did not reach the list";

    // Starts the log afresh, because "picked 2" is already in it from the first half and is what
    // the reload must not produce.
    maquillage::DeveloperConsole::getInstance().clear();
    ASSERT_EQ (layout().loadApplication (&source, true, true, true), maquillage::LayoutManager::loaded);
    EXPECT_EQ (widget<StylableImageButtonComponent> ("effect").getText(), "glow") << "the selector rebuilt lost the list's choice";
    // The list now stands on "glow", id 2, so this time the other id tells a real pick from one
    // made by the rebuild.
    ASSERT_TRUE (pick (1)) << "a pick after the reload ran no handler";
    EXPECT_FALSE (linesWith ("picked").contains ("picked 2")) << "the rebuilt selector ran its handler: " << linesWith ("picked").joinIntoString (", ");
    EXPECT_TRUE (linesWith ("Error").isEmpty()) << linesWith ("Error").joinIntoString ("\n");
}

TEST (ImageButtonSources, EntriesBecomeOptionsWithChildrenHeadersAndSelection)
{
    maquillage::DataSource source ("data://test/button", maquillage::DataSource::singleSelection, maquillage::DataSource::allAvailable);

    // A leading ### makes an entry a child of the option before it, >>> makes a header, and --- a
    // separator. The first entry has no option before it, so it becomes a plain option without its
    // marks.
    for (const auto* text : { "###orphan", ">>>Section", "parent", "###child", "---", "last" })
    {
        juce::PropertySet entry;
        entry.setValue ("default", text);
        source.addItem (entry, false);
    }

    // Chosen before the button listens, so the button has to take over a selection that already
    // exists. Entry 5 is "last".
    source.setSelected (5, true, false);

    StylableImageButtonComponent button;
    button.initialise ({}, "nothing", nullptr, nullptr, nullptr);
    source.addListener (&button, true);

    juce::StringArray shape;

    // Writes a separator as a dash and puts the text of an option's first child in brackets, so
    // nesting can be compared as one string.
    for (const auto& option : button.getOptions())
        shape.add (option->isSeparator() ? "-" : option->text + (option->children.empty() ? "" : "[" + option->children.front()->text + "]"));

    EXPECT_EQ (shape.joinIntoString (","), "orphan,Section,parent[child],-,last");
    EXPECT_EQ (button.getText(), "last");

    // Choosing in the menu selects the entry of the source.
    button.invokeMethod ("setSelectedId", "3");
    EXPECT_TRUE (source.isSelected (2));
    EXPECT_EQ (button.getText(), "parent");
    // button is destroyed before source, so the source has to forget it first.
    source.removeListener (&button);
    // The selection made the action manager, whose worker threads must not outlive the test.
    maquillage::GuiActionManager::deleteInstance();
}

} // namespace
