/*
 * Checks the traffic between interface events, controls, settings and skin scripts through the
 * action manager. Tests register script functions as handlers, cause an event or publish a state,
 * then read back what the handlers stored in script arrays. In the other direction, deck.received
 * lists the commands that reached the deck. Handler calls and registrations may be queued or
 * posted to another thread, so a test waits, evaluates a script or runs the posted messages before
 * it compares.
 */
#include "control/ControlCenter.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "tests/maquillage/scripting/ControlFixture.h"
#include "tests/maquillage/scripting/ScriptFixture.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/HiddenSettingsProvider.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace maquillage;

namespace GuiActionManagerTest
{

using control::ControlAddress;
using control::ControlState;
using control::ControlValue;
using deck_controls::Aliases;
using deck_controls::ControlFixture;
using deck_controls::Deck;

TEST_F (ControlFixture, AClickReachesTheCommandAndItsStateComesBackToTheScript)
{
    manager().registerCommandHandler ("deck.play", "onState");
    connect (1);
    evaluate ("var clicks = 0;");

    LayoutComponent element (nullptr, nullptr, nullptr, false);
    juce::TextButton button;
    element.addAndMakeVisible (button);
    // The click has two effects: the script in onClick runs, and the command goes to the control
    // named by clickAddressOut.
    element.onClick = "clicks++";
    element.clickAddressOut = "deck.play";
    button.addListener (&manager());

    // triggerClick posts the click instead of running it at once, so waiting for the state has to
    // come before the other checks.
    button.triggerClick();
    EXPECT_EQ ("deck.play=true", waitForSeen (1));
    EXPECT_EQ ("1", evaluate ("clicks"));
    EXPECT_EQ (juce::StringArray ({ "play=true" }), deck.received);

    // The same button now sends the opposite value: the deck was playing, so the second click
    // stops it.
    button.triggerClick();
    EXPECT_EQ ("deck.play=true|deck.play=false", waitForSeen (2));
    button.removeListener (&manager());
}

TEST_F (ControlFixture, StatesFromAnotherThreadReachHandlersInOrderNewestLastWithTheirTexts)
{
    manager().registerCommandHandler ("deck.title", "onState");
    manager().registerCommandHandler ("deck.count", "onState");
    connect (2);

    // Quotes, a line break, a non-ASCII character and a backslash would each break or alter a
    // script if the text were put into its source unescaped.
    const juce::String tricky = juce::String::fromUTF8 ("it's a \"title\"\nwith ✓ and \\");

    std::thread producer ([&] {
        for (int i = 0; i < 200; ++i)
            manager().stateChanged (ControlState (deck.count, ControlValue::integer (i)));

        manager().stateChanged (ControlState (deck.title, ControlValue::string (tricky)));
    });
    // Joining here means that all 201 states have been handed over before the test runs the
    // message loop again.
    producer.join();
    evaluate ("function titles () { return seen.filter (function (s) { return s.indexOf ('deck.title=') == 0; }); }");

    // States a handler has not met yet merge into the newest: counts may be skipped, never reordered.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] {
        return evaluate ("seen.indexOf ('deck.count=199') >= 0 && titles().length > 0") == "true";
    }, 20000));
    // "deck.count=" is 11 characters long, so substring (11) leaves the number. Each count must be
    // greater than the one before: gaps are fine, repeats and steps back are not.
    EXPECT_EQ ("true", evaluate ("var counts = seen.filter (function (s) { return s.indexOf ('deck.count=') == 0; })"
                                 "                  .map (function (s) { return Number (s.substring (11)); });"
                                 "counts.every (function (c, i) { return i == 0 || c > counts[i - 1]; })"));
    EXPECT_EQ ("deck.title=" + tricky, evaluate ("titles().join ('|')"));
}

TEST_F (ControlFixture, AHandlerSlowerThanItsStatesMeetsOnlyTheNewest)
{
    manager().registerCommandHandler ("deck.count", "onSlow");
    // The loop keeps the handler busy for about 20 ms per call, far longer than posting one state
    // should take, so states pile up behind it.
    evaluate ("var slowSeen = [];\n"
              "function onSlow (alias, value) { var end = Date.now() + 20; while (Date.now() < end) {} slowSeen.push (value); }");
    connect (0);

    const auto postingStarted = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < 2000; ++i)
        manager().stateChanged (ControlState (deck.count, ControlValue::integer (i)));

    // If posting took 100 ms, the handler may run at most 100 / 20 + 3 = 8 times for the 2000
    // states.
    const auto postingTime = juce::Time::getMillisecondCounterHiRes() - postingStarted;
    // Merging may drop states in between but not the last one, so the wait is for 1999 to turn up.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([this] { return evaluate ("slowSeen[slowSeen.length - 1]") == "1999"; }, 20000));
    // The handler takes 20 ms a state: while the states were being posted it could meet at most
    // one per 20 ms, then only the newest. A loaded machine posts slowly, so the bound follows
    // how long posting took rather than a fixed count.
    EXPECT_LE (evaluate ("slowSeen.length").getIntValue(), (int) (postingTime / 20.0) + 3) << "posting took " << postingTime << " ms";
}

TEST_F (ControlFixture, StateArgumentsFollowTheValueKind)
{
    struct Case
    {
        ControlValue value;
        const char* seen;
    };

    // A normal value, an integer and a logic value keep their script type, while a real value
    // arrives as a string. A trigger calls the handler with an undefined value. The null entry
    // marks a kind for which the handler is not called.
    const Case cases[] = {
        { ControlValue::normal (0.5), "number 0.5" },
        { ControlValue::real (1.5), "string 1.5" },
        { ControlValue::logic (false), "boolean false" },
        { ControlValue::integer (-3), "number -3" },
        { ControlValue::trigger(), "undefined undefined" },
        { ControlValue::polar (0.25), nullptr },
    };

    manager().registerCommandHandler ("deck.count", "onState");
    connect (1);
    manager().registerCommandHandler ("deck.count", "onKind");
    // The list is created after the registration, so it starts empty right before the first case.
    evaluate ("var kinds = [];\nfunction onKind (alias, value) { kinds.push (typeof value + ' ' + value); }");

    juce::StringArray expected;

    // Each state is met before the next comes: states waiting for a handler merge.
    for (auto& c : cases)
    {
        manager().stateChanged (ControlState (deck.count, c.value));
        evaluate ("0");

        if (c.seen != nullptr)
            expected.add (c.seen);
    }

    EXPECT_EQ (expected.joinIntoString ("|"), evaluate ("kinds.join ('|')"));
}

TEST_F (ControlFixture, DispatchesBeforeTheTranslatorReplayInCallOrder)
{
    // Script functions call these on the script thread.
    std::thread script ([&] {
        // Without a translator an alias cannot be resolved yet, so the calls are kept. Unlike
        // states they are not merged: both counts and both titles must arrive. The unknown alias
        // is dropped on replay, which leaves five of the six.
        manager().dispatchIntegerControl ("deck.count", 5);
        manager().dispatchLogicControl ("deck.play", true);
        manager().dispatchStringControl ("deck.title", "first");
        manager().dispatchIntegerControl ("deck.count", 6);
        manager().dispatchStringControl ("deck.title", "second");
        manager().dispatchTriggerControl ("unknown.alias");
    });
    script.join();

    EXPECT_TRUE (deck.received.isEmpty());
    manager().setAliasTranslator (&aliases);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return deck.received.size() == 5; }, 20000));
    EXPECT_EQ (juce::StringArray ({ "count=5", "play=true", "title=first", "count=6", "title=second" }), deck.received);

    // The same translator again replays nothing.
    manager().setAliasTranslator (&aliases);
    // Running the posted messages gives a wrongly repeated replay the chance to show before the
    // number is checked.
    test_support::runPostedMessages();
    EXPECT_EQ (5, deck.received.size());
}

TEST_F (ControlFixture, HandlersRegisteredBeforeTheTranslatorHearTheBroadcast)
{
    // The count is set before there is a handler or a translator, so the handler can learn of it
    // only through the broadcast that setting the translator starts.
    deck.setCount (9);
    manager().registerCommandHandler ("deck.count", "onState");
    manager().setAliasTranslator (&aliases);

    EXPECT_TRUE (waitForSeen (1).contains ("deck.count=9"));
}

TEST_F (ControlFixture, AHandlerRegisteredAfterItsStateWasPublishedHearsTheStateAtOnce)
{
    // The count is published, and delivered, while no handler listens to it: states arrive in the
    // order published, so it has passed once the title that followed it is seen.
    manager().registerCommandHandler ("deck.title", "onState");
    connect (1);
    deck.setCount (5);
    deck.setTitle ("after");
    ASSERT_EQ ("deck.title=after", waitForSeen (1));
    // Emptying the list makes sure that the next entry stems from the new registration and not
    // from the title.
    evaluate ("seen = [];");

    // A skin's script registers from the script thread; an input-only command has no state to tell.
    manager().queueScript ("registerCommandHandler ('deck.count', 'onState'); registerCommandHandler ('deck.reset', 'onState');",
                           "handlers.js");
    EXPECT_EQ ("deck.count=5", waitForSeen (1));

    // The state told at registration does not replace later ones: the next change is heard as
    // well.
    deck.setCount (6);
    EXPECT_EQ ("deck.count=5|deck.count=6", waitForSeen (2));
}

TEST_F (ControlFixture, UnregisteringFromTheScriptThreadTakesEffectOnTheMessageThread)
{
    manager().registerCommandHandler ("deck.count", "onState");
    connect (1);

    std::thread script ([&] { manager().unregisterCommandHandler ("deck.count", "onState"); });
    script.join();
    // The call on the other thread merely posts the removal. Without this line the state below
    // could still find the handler registered.
    test_support::runPostedMessages();

    manager().stateChanged (ControlState (deck.count, ControlValue::integer (1)));
    EXPECT_EQ ("", evaluate ("seen.join()"));
}

TEST_F (ControlFixture, ScriptsRegisterAndUnregisterCommandHandlersThemselves)
{
    // A waited script runs after the queued one; the registrations it posted are then applied.
    manager().queueScript ("registerCommandHandler ('deck.count', 'onState'); registerCommandHandler ('deck.title', 'onState');"
                           "registerCommandHandler ('no.such.alias', 'onState'); registerCommandHandler ();", "handlers.js");
    evaluate ("0");
    test_support::runPostedMessages();
    connect (2);

    // Both functions answer true at once, although the changes are posted and take effect when the
    // messages run. They are applied in call order, so the handler hears one state and is then
    // removed.
    EXPECT_EQ ("true,true", evaluate ("[registerCommandHandler ('deck.play', 'onState'), unregisterCommandHandler ('deck.play', 'onState')].join()"));
    test_support::runPostedMessages();

    // The registration told the handler the state it found; the unregistration kept it from the later ones.
    deck.setCount (3);
    deck.setTitle (juce::String::fromUTF8 ("ti\ntle ✓"));
    deck.setPlaying (true);
    // deck.play=false is the state found at registration. The later setPlaying (true) is missing
    // because the handler had been removed by then. The title keeps its line break and its
    // non-ASCII character.
    EXPECT_EQ (juce::String::fromUTF8 ("deck.play=false|deck.count=3|deck.title=ti\ntle ✓"), waitForSeen (3));

    // The waited script runs after the queued one, whose change is then posted: applied below.
    manager().queueScript ("unregisterCommandHandler ('deck.count', 'onState');", "handlers.js");
    evaluate ("seen = [];");
    test_support::runPostedMessages();
    // The count no longer has a handler, so the title that follows is the first entry. Had the
    // removal failed, deck.count=4 would stand before it.
    deck.setCount (4);
    deck.setTitle ("again");
    EXPECT_EQ ("deck.title=again", waitForSeen (1));
}

TEST_F (ControlFixture, KeyHandlersHonourModifiers)
{
    manager().registerKeyPressHandler ("ctrl + A", "onCtrlA");
    manager().registerKeyPressHandler ("A", "onA");
    // An empty or unreadable key description must not end up as a handler for some other key; the
    // "never" function would show that.
    manager().registerKeyPressHandler ("", "never");
    manager().registerKeyPressHandler ("no such key at all", "never");
    evaluate ("var keys = [];\n"
              "function onCtrlA (d) { keys.push ('ctrl handler: ' + d); }\n"
              "function onA (d) { keys.push ('plain handler: ' + d); }\n"
              "function never (d) { keys.push ('never'); }");

    // keyPressed answers false even though a handler matched, so the key press is still offered to
    // others.
    EXPECT_FALSE (manager().keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'), nullptr));
    // Shift and A together run neither handler: "A" stands for the key without modifiers. Each
    // handler receives the description of its key, as in "ctrl + A".
    manager().keyPressed (juce::KeyPress ('a', juce::ModifierKeys::shiftModifier, 'A'), nullptr);
    manager().keyPressed (juce::KeyPress ('a'), nullptr);

    EXPECT_EQ ("ctrl handler: ctrl + A|plain handler: A", evaluate ("keys.join ('|')"));
}

TEST_F (ControlFixture, TextEditorsHandTheirTextAsOneArgument)
{
    LayoutComponent element (nullptr, nullptr, nullptr, false);
    juce::TextEditor editor;
    element.addAndMakeVisible (editor);
    // A bare function name is called with the text as its argument, whereas a complete call such
    // as "noArgument();" runs as written and gets none.
    element.onValueChanged = "onText";
    element.onSubmit = "onText";
    element.onEscape = "noArgument();";
    evaluate ("var texts = [];\nfunction onText (t) { texts.push (t); }\nfunction noArgument (t) { texts.push (typeof t); }");

    // Pasted into a quoted call, this text would close the string and run its own push to seen. It
    // must arrive unchanged as one argument, and seen must stay empty.
    const juce::String hostile = "'); seen.push ('injected'); ('\n\\";
    // Set without notification, so the three calls below are the sole source of events.
    editor.setText (hostile, false);
    manager().textEditorTextChanged (editor);
    manager().textEditorReturnKeyPressed (editor);
    manager().textEditorEscapeKeyPressed (editor);

    EXPECT_EQ (hostile + "|" + hostile + "|undefined", evaluate ("texts.join ('|')"));
    EXPECT_EQ ("", evaluate ("seen.join()"));
}

TEST_F (ControlFixture, MouseEventsDispatchByKindAndClickAddressesLogWhenInvalid)
{
    manager().setAliasTranslator (&aliases);
    LayoutComponent element (nullptr, nullptr, nullptr, false);
    // Pressing sends true and releasing sends false to the same control.
    element.leftMouseDownAddressOut = deck.play.toString();
    element.leftMouseUpAddressOut = deck.play.toString();
    element.dblClickAddressOut = "deck.count";    // alias form: mouse events take canonical text only

    manager().leftMouseDown (&element);
    manager().leftMouseUp (&element);
    manager().mouseDoubleClicked (&element);
    // A null element is accepted and sends nothing. The double click sends nothing either, so two
    // commands remain.
    manager().leftMouseDown (nullptr);
    EXPECT_EQ (juce::StringArray ({ "play=true", "play=false" }), deck.received);

    juce::TextButton button;
    element.addAndMakeVisible (button);
    // An address that cannot be read is logged with its text, so a mistake in a skin can be found.
    element.clickAddressOut = "not an address";
    manager().buttonClicked (&button);
    EXPECT_TRUE (logContains ("buttonClicked, invalid address=not an address"));
}

/** A skin slider: its control value is its position. */
class SkinSlider : public juce::Slider, public ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "slider"; }
    // The slider's position is passed on as a normal value, which fits the range of 0 to 1 the
    // test sets.
    ControlValue getControlValue (const ControlAddress&) const override { return ControlValue::normal (getValue()); }
};

TEST_F (ControlFixture, SliderChangesRunTheirScriptWithValueAndId)
{
    manager().registerCommandHandler ("deck.count", "onState");
    connect (1);

    LayoutComponent element (nullptr, nullptr, nullptr, false);
    SkinSlider slider;
    slider.setRange (0.0, 1.0);
    element.addAndMakeVisible (slider);
    // The element's name reaches the script as its second argument. The quotes in it check that it
    // is passed intact.
    element.setName ("it's \"fader\"");
    element.onValueChanged = "onSlide";
    element.valueChangedAddressesOut.add ("deck.count");
    evaluate ("var slides = [];\nfunction onSlide (value, id) { slides.push (value + ' ' + id); }");

    // No listener is told of this change; the handler runs because of the direct calls that
    // follow. Those three calls lead to two script runs, each with the value 0.25.
    slider.setValue (0.25, juce::dontSendNotification);
    manager().sliderValueChanged (&slider);
    manager().sliderChanged (&slider, true, false);
    manager().sliderChanged (&slider, false, false);

    EXPECT_EQ ("0.25 it's \"fader\"|0.25 it's \"fader\"", evaluate ("slides.join ('|')"));
}

TEST_F (ControlFixture, SettingHandlersGetTheValueByType)
{
    using settings::PropertyValue;
    // The position in this list is the setting's number, and the keys run from k0 to k3 in the
    // same order.
    test_support::HiddenSettingsProvider provider ({ PropertyValue (true), PropertyValue (7), PropertyValue (0.25),
                                                     PropertyValue (juce::String::fromUTF8 ("it's\n\\ ✓")) });
    settings::SettingsManager settingsManager;
    // The provider is declared before the settings manager and so is destroyed after it.
    settingsManager.addProvider (provider);

    evaluate ("var settingsSeen = [];\nfunction onSetting (key, value) { settingsSeen.push (key + ':' + typeof value + ':' + value); }");

    for (auto key : { "k0", "k1", "k2", "k3" })
        manager().registerSettingHandler (key, "onSetting");

    // k1 is registered a second time and unregistered once, and is then gone: registering twice
    // does not call for unregistering twice. That is why k1 is missing from the expected text.
    manager().registerSettingHandler ("k1", "onSetting");
    manager().unregisterSettingHandler ("k1", "onSetting");
    manager().setSettingsManager (&settingsManager);
    manager().broadcastStatesAndSettings();

    EXPECT_EQ (juce::String::fromUTF8 ("k0:boolean:true|k2:number:0.25|k3:string:it's\n\\ ✓"),
               evaluate ("settingsSeen.join ('|')"));

    evaluate ("settingsSeen = [];");
    // Changing one setting calls the handler for k2 alone, once the posted messages have run.
    settingsManager.setValue (2, PropertyValue (0.5));
    test_support::runPostedMessages();
    EXPECT_EQ ("k2:number:0.5", evaluate ("settingsSeen.join ('|')"));
    // The settings manager is a local object, so the action manager has to let go of it before the
    // test ends.
    manager().setSettingsManager (nullptr);
}

} // namespace GuiActionManagerTest
