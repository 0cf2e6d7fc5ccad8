/*
 * Checks how a pad keeps, corrects and publishes its picture, key colour and generator settings. A
 * setting arrives as a control command through the centre or as a direct call on the pad; picture
 * and key values end up in the media track, generator values by name in the pad row. The pad then
 * publishes the value it really holds, and tells its listeners only when that value changed.
 * Publishing is asynchronous, so tests note how many states a command has published before an
 * action and wait for one more afterwards. The last test carries the settings through a save and a
 * reload.
 */
#include "tests/engine/session/PackFixture.h"
#include "tests/engine/session/StateCollector.h"

#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <cmath>

namespace session_tests
{

using marlowfen_engine::Pad;
using control::ControlValue;

/** Counts what the pad tells the video engine. */
struct VideoListener : Pad::Listener
{
    void videoSettingsChanged (Pad*) override { ++video; }
    void generatorStateChanged (Pad*) override { ++generator; }
    int video = 0, generator = 0;
};

/** A loaded 2 x 2 pack with "clip" at (0, 0) and an empty cell at (1, 1); the control centre's
    states are collected. */
struct PadVideoFixture : PackFixture
{
    void SetUp() override
    {
        makePackSession();
        // The pack has to be complete before the session loads it, and the load goes on after the
        // call returns, hence the wait.
        pack = library().addPack ("Video", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("clip"), 0, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());
        // The load's states may still be on their way: one that reached the collector after a test
        // counted what it had heard would pass for the test's own.
        ASSERT_TRUE (deliverPostedStates (centre));
        centre.addListener (&collector);
        loaded().addListener (&told);
    }

    // The pad still belongs to a live session here; both listeners are members of this fixture and
    // must be gone from the pad and the centre before they are destroyed.
    void TearDown() override
    {
        loaded().removeListener (&told);
        centre.removeListener (&collector);
        centre.setFirstCommandTarget (nullptr);
    }

    // Looked up on each call and not kept, because the reload test replaces the session and its
    // pads with it.
    Pad& loaded() { return *session->getPad (0, 0); }
    Pad& empty() { return *session->getPad (1, 1); }

    /** Sends an action to the pad's command as a skin, a mapping or a remote client would. */
    void send (Pad& pad, int command, const control::ControlAction& action)
    {
        ASSERT_TRUE (centre.dispatchCommand (control::ControlCommand (padAddress (pad, command), action), control::Modifiers()));
    }

    void sendNormal (Pad& pad, int command, double x)
    {
        send (pad, command, control::ControlAction (control::ControlAction::setNormalType, ControlValue::normal (x)));
    }

    void sendText (Pad& pad, int command, const juce::String& text)
    {
        send (pad, command, control::ControlAction (control::ControlAction::setStringType, ControlValue::string (text)));
    }

    ControlValue read (Pad& pad, int command)
    {
        ControlValue value;
        EXPECT_TRUE (centre.getControlValue (padAddress (pad, command), value));
        return value;
    }

    /** The last state published for the command, once the state thread delivered the count. */
    ControlValue lastPublished (Pad& pad, int command, size_t count)
    {
        // The count is a total since the collector was attached, not the number of new states,
        // which is why callers pass their earlier count plus one.
        EXPECT_TRUE (collector.waitFor (padAddress (pad, command), count));
        const auto values = collector.valuesOf (padAddress (pad, command));
        return values.empty() ? ControlValue() : values.back();
    }

    size_t publishedCount (Pad& pad, int command) { return collector.valuesOf (padAddress (pad, command)).size(); }

    /** A generator's controls as the video engine declares them once it compiled the generator. */
    static std::vector<Pad::GeneratorControl> speedAndInvert()
    {
        // Slots are numbered from 1 in this order: speed is read as float 1 and invert as bool 2,
        // so one numbering runs across both types.
        return { { "float", "speed", 0.25 }, { "bool", "invert", true } };
    }

    PackLibrary::Pack pack;
    StateCollector collector;
    VideoListener told;
};

TEST_F (PadVideoFixture, PictureValuesLiveInTheTrackAndAreHeldToTheirRange)
{
    struct Case { double written, stored; };
    // The cases build on one another, as the track keeps each result: after 7.0 was held to 1.0,
    // writing -3.0 moves it to 0.0 and is told once. The final 0.0 is also what the junk values
    // below must leave.
    const Case cases[] = { { 0.25, 0.25 }, { 7.0, 1.0 }, { -3.0, 0.0 }, { 1.0e300, 1.0 }, { 0.0, 0.0 } };
    const int commands[] = { Pad::videoHueCommand, Pad::videoContrastCommand, Pad::videoBrightnessCommand,
                             Pad::videoSaturationCommand, Pad::videoKeyParam1Command, Pad::videoKeyParam2Command,
                             Pad::videoScaleCommand, Pad::videoXPositionCommand, Pad::videoYPositionCommand };

    for (int command : commands)
    {
        for (const auto& c : cases)
        {
            const int toldBefore = told.video;
            const bool changes = std::abs (loaded().getVideoValue (command) - c.stored) > 1.0e-6;
            const auto before = publishedCount (loaded(), command);
            loaded().setSetting (command, c.written);

            EXPECT_FLOAT_EQ ((float) loaded().getVideoValue (command), (float) c.stored) << command << " " << c.written;
            EXPECT_EQ (told.video - toldBefore, changes ? 1 : 0) << command << " " << c.written;
            // Published in every case, changed or not: a slider a controller dragged out of range springs back.
            EXPECT_EQ (lastPublished (loaded(), command, before + 1), ControlValue::normal (c.stored)) << command;
        }

        // Values that are no number are dropped before they reach the track.
        for (double junk : { std::nan (""), HUGE_VAL, -HUGE_VAL })
            loaded().setSetting (command, junk);
        EXPECT_FLOAT_EQ ((float) loaded().getVideoValue (command), 0.0f) << command;
    }

    loaded().setSetting (Pad::videoHueCommand, 0.75);
    // The loop reads back through the same command number it wrote; the track's own getter
    // confirms that the hue command ends in the hue.
    EXPECT_FLOAT_EQ (loaded().getMediaTrack()->getVideoHue(), 0.75f);
    EXPECT_EQ (read (loaded(), Pad::videoHueCommand), ControlValue::normal (0.75));
}

TEST_F (PadVideoFixture, APadWithoutMediaShowsTheDefaultsAndKeepsNothing)
{
    struct Case { int command; ControlValue shown; };
    // Each default differs from what is sent: 0.25 against 0.5 or 0.0, and true against false, so
    // a write that was kept would show at once.
    const Case cases[] = {
        { Pad::videoHueCommand, ControlValue::normal (0.5) }, { Pad::videoSaturationCommand, ControlValue::normal (0.5) },
        { Pad::videoKeyParam1Command, ControlValue::normal (0.0) }, { Pad::videoScaleCommand, ControlValue::normal (0.0) },
        { Pad::videoYPositionCommand, ControlValue::normal (0.0) }, { Pad::videoKeyRedCommand, ControlValue::normal (0.0) },
        { Pad::videoKeyBlueCommand, ControlValue::normal (0.0) }, { Pad::videoKeyOnCommand, ControlValue::logic (false) },
        { Pad::firstGeneratorCommand, ControlValue::normal (0.0) }, { Pad::lastGeneratorCommand, ControlValue::logic (false) },
    };
    // A separate listener, because told hangs on the loaded pad. It lives on this test's stack and
    // so has to be removed before the test returns.
    VideoListener emptyTold;
    empty().addListener (&emptyTold);
    // No pad row to keep the generator's values in, though its controls are known.
    empty().declareGeneratorControls (speedAndInvert());

    for (const auto& c : cases)
    {
        const auto before = publishedCount (empty(), c.command);
        if (c.shown.getKind() == ControlValue::Logic)
            send (empty(), c.command, control::ControlAction (control::ControlAction::setLogicType, ControlValue::logic (true)));
        else
            sendNormal (empty(), c.command, 0.25);
        EXPECT_EQ (read (empty(), c.command), c.shown) << c.command;
        EXPECT_EQ (lastPublished (empty(), c.command, before + 1), c.shown) << c.command;
    }

    sendText (empty(), Pad::videoKeyColorCommand, "ff00ff00");
    EXPECT_EQ (read (empty(), Pad::videoKeyColorCommand), ControlValue::string (""));
    // Publishing is not telling: states went out for each case, yet neither the writes nor the
    // declaration of the controls reached the listener.
    EXPECT_EQ (emptyTold.video + emptyTold.generator, 0);
    empty().removeListener (&emptyTold);
}

TEST_F (PadVideoFixture, TheKeyColourIsReadOnlyFromWholeHexadecimalTexts)
{
    struct Case { const char* text; juce::uint32 stored; const char* shown; double red, green, blue; };
    // Six or eight digits are taken, in upper or lower case, and the text shown drops leading
    // zeros, so 0x0000000a reads "a". From there on each refused text must leave that value. One
    // literal is split so that its hexadecimal escape ends before the digits that follow.
    const Case cases[] = {
        { "ff00ff00", 0xff00ff00u, "ff00ff00", 0.0, 1.0, 0.0 },
        { "FF00FF", 0x00ff00ffu, "ff00ff", 1.0, 0.0, 1.0 },   // six digits: alpha 0
        { "00000a", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        // Texts that are no colour leave the stored one: wrong lengths, junk before or after, non-digits.
        { "ff00ff0", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { "#ff00ff", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { " ff00ff", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { "ff00ff00 ", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { "zz00ff", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { "0x00ff", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { "ff\xc3\xa9" "0ff", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
        { "", 0x0000000au, "a", 0.0, 0.0, 10.0 / 255.0 },
    };

    for (const auto& c : cases)
    {
        const auto before = publishedCount (loaded(), Pad::videoKeyColorCommand);
        // Decoding as UTF-8 makes the accented letter one character, so its text has six
        // characters from seven bytes and is refused for the letter, not for its length.
        sendText (loaded(), Pad::videoKeyColorCommand, juce::String::fromUTF8 (c.text));
        EXPECT_EQ ((juce::uint32) loaded().getMediaTrack()->getVideoKeyColor(), c.stored) << c.text;
        // A refused text republishes the stored colour, so the field that showed it is put right.
        EXPECT_EQ (lastPublished (loaded(), Pad::videoKeyColorCommand, before + 1), ControlValue::string (c.shown)) << c.text;
        EXPECT_EQ (read (loaded(), Pad::videoKeyRedCommand), ControlValue::normal (c.red)) << c.text;
        EXPECT_EQ (read (loaded(), Pad::videoKeyGreenCommand), ControlValue::normal (c.green)) << c.text;
        EXPECT_EQ (read (loaded(), Pad::videoKeyBlueCommand), ControlValue::normal (c.blue)) << c.text;
    }
}

TEST_F (PadVideoFixture, AKeyComponentReplacesItsByteAndKeepsTheOthers)
{
    loaded().setVideoKeyColorText ("80102030");
    const int toldBefore = told.video;

    struct Case { int command; double x; juce::uint32 stored; };
    // Each case starts from the colour the previous one left, with its bytes in the order alpha,
    // red, green, blue. A component x becomes the byte x * 255, rounded: 0.5 gives 127.5 and so
    // 0x80. 9.0 is held to 1.0 and stored as ff, whereas an infinity is dropped, or blue would
    // have fallen to 00 in the last case.
    const Case cases[] = {
        { Pad::videoKeyRedCommand, 1.0, 0x80ff2030u }, { Pad::videoKeyGreenCommand, 0.0, 0x80ff0030u },
        { Pad::videoKeyBlueCommand, 0.5, 0x80ff0080u }, { Pad::videoKeyBlueCommand, 9.0, 0x80ff00ffu },
        { Pad::videoKeyGreenCommand, -2.0, 0x80ff00ffu }, { Pad::videoKeyRedCommand, std::nan (""), 0x80ff00ffu },
        { Pad::videoKeyBlueCommand, -HUGE_VAL, 0x80ff00ffu },
    };

    for (const auto& c : cases)
    {
        loaded().setSetting (c.command, c.x);
        EXPECT_EQ ((juce::uint32) loaded().getMediaTrack()->getVideoKeyColor(), c.stored) << c.command << " " << c.x;
    }

    // Only the first four cases change the colour; green was already 00 when -2.0 was held to 0.0,
    // and the last two values are dropped.
    EXPECT_EQ (told.video - toldBefore, 4);
    EXPECT_EQ (read (loaded(), Pad::videoKeyColorCommand), ControlValue::string ("80ff00ff"));

    // The switch is told to the video engine once per change, and always shown.
    const auto before = publishedCount (loaded(), Pad::videoKeyOnCommand);
    for (bool on : { true, true, false })
        send (loaded(), Pad::videoKeyOnCommand, control::ControlAction (control::ControlAction::setLogicType, ControlValue::logic (on)));
    // The second true changes nothing, so the three sends add two calls to the four above, while
    // all three are published.
    EXPECT_EQ (told.video - toldBefore, 6);
    EXPECT_EQ (lastPublished (loaded(), Pad::videoKeyOnCommand, before + 3), ControlValue::logic (false));
}

TEST_F (PadVideoFixture, GeneratorControlsReadTheStateByNameOrTheirDeclaredValue)
{
    loaded().declareGeneratorControls (speedAndInvert());
    EXPECT_EQ (lastPublished (loaded(), Pad::declareGeneratorCommand, 1),
               ControlValue::string ("[{\"type\": \"float\", \"name\": \"speed\", \"normalValue\": 0.25}, "
                                     "{\"type\": \"bool\", \"name\": \"invert\", \"normalValue\": true}]"));

    // Nothing is stored in the row yet, so both getters fall back to the declared values.
    EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), 0.25);
    EXPECT_TRUE (loaded().getGeneratorBool (2));
    // Past the declared controls, and the numbers no command has, read 0.
    for (int n : { 3, 4, 0, -1, 5 })
    {
        EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (n), 0.0) << n;
        EXPECT_FALSE (loaded().getGeneratorBool (n)) << n;
    }

    struct Case { int command; control::ControlAction action; ControlValue shown; const char* state; int told; };
    using A = control::ControlAction;
    // The command numbers fit two per slot, a float and then a bool: 107 + 2 * (2 - 1) + 1 = 110
    // is the bool of slot 2, while 111 and 114 belong to slots 3 and 4, which are not declared. A
    // name enters the stored state only when its control is written, so invert is missing after
    // the first case. Repeating 0.75 is published again but not told.
    const Case cases[] = {
        { 107, A (A::setNormalType, ControlValue::normal (0.75)), ControlValue::normal (0.75), "{\"speed\": 0.75}", 1 },
        { 110, A (A::setLogicType, ControlValue::logic (false)), ControlValue::logic (false), "{\"speed\": 0.75, \"invert\": false}", 1 },
        { 107, A (A::setNormalType, ControlValue::normal (0.75)), ControlValue::normal (0.75), "{\"speed\": 0.75, \"invert\": false}", 0 },
        { 107, A (A::setNormalType, ControlValue::normal (1.0)), ControlValue::normal (1.0), "{\"speed\": 1.0, \"invert\": false}", 1 },
        // A control the generator does not declare keeps nothing: it has no name to keep it under.
        { 111, A (A::setNormalType, ControlValue::normal (0.5)), ControlValue::normal (0.0), "{\"speed\": 1.0, \"invert\": false}", 0 },
        { 114, A (A::setLogicType, ControlValue::logic (true)), ControlValue::logic (false), "{\"speed\": 1.0, \"invert\": false}", 0 },
    };

    // The declared values are published too, and may still be on their way: each case below
    // counts its own publication after them.
    EXPECT_EQ (lastPublished (loaded(), 107, 1), ControlValue::normal (0.25));
    EXPECT_EQ (lastPublished (loaded(), 110, 1), ControlValue::logic (true));

    for (const auto& c : cases)
    {
        const int toldBefore = told.generator;
        const auto before = publishedCount (loaded(), c.command);
        send (loaded(), c.command, c.action);
        EXPECT_EQ (loaded().getPadRow()->getGeneratorStateText(), c.state) << c.command;
        EXPECT_EQ (told.generator - toldBefore, c.told) << c.command;
        EXPECT_EQ (lastPublished (loaded(), c.command, before + 1), c.shown) << c.command;
    }

    // What a binding could still hand over directly: held to 0..1, or dropped when it is no number.
    loaded().setGeneratorFloat (1, 3.0);
    EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), 1.0);
    loaded().setGeneratorFloat (1, -3.0);
    EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), 0.0);
    for (double junk : { std::nan (""), HUGE_VAL })
        loaded().setGeneratorFloat (1, junk);
    // The value was 0.0 before the junk, and an infinity held to the range would have made it 1.0.
    EXPECT_EQ (loaded().getPadRow()->getGeneratorStateText(), "{\"speed\": 0.0, \"invert\": false}");
}

TEST_F (PadVideoFixture, AHandEditedGeneratorStateIsReadSafelyAndReplacedByAnObject)
{
    struct Case { const char* stored; double speed; bool invert; };
    // A text that is no JSON object counts as no state, and a name missing from an object falls
    // back to the declared value. A name that is present wins even when its value is unusable:
    // "fast", an array and 1e999, which overflows a double, read 0.0, and -4 is held to 0.0.
    const Case cases[] = {
        { "", 0.25, true },
        { "not json", 0.25, true },
        { "[1, 2]", 0.25, true },
        { "{\"speed\": \"fast\", \"invert\": \"yes\"}", 0.0, false },
        { "{\"speed\": 1e999}", 0.0, true },
        { "{\"speed\": -4, \"invert\": 0}", 0.0, false },
        { "{\"speed\": [0.5], \"other\": 1}", 0.0, true },
        { "{\"speed\": 0.5, \"invert\": false}", 0.5, false },
    };

    loaded().declareGeneratorControls (speedAndInvert());

    for (const auto& c : cases)
    {
        loaded().getPadRow()->setGeneratorState (c.stored, false);
        EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), c.speed) << c.stored;
        EXPECT_EQ (loaded().getGeneratorBool (2), c.invert) << c.stored;

        // A write has to leave an object behind whatever was stored, since a value can only be
        // kept under its name.
        loaded().setGeneratorFloat (1, 0.5);
        const auto state = loaded().getPadRow()->getGeneratorState();
        ASSERT_NE (state.getDynamicObject(), nullptr) << c.stored;
        EXPECT_DOUBLE_EQ ((double) state["speed"], 0.5) << c.stored;
        EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), 0.5) << c.stored;
    }

    // Declarations the engine could not name are kept, but nothing is stored for them.
    loaded().declareGeneratorControls ({ { "float", "", 0.5 }, { "", "", juce::var() } });
    const auto stateBefore = loaded().getPadRow()->getGeneratorStateText();
    loaded().setGeneratorFloat (1, 0.75);
    EXPECT_EQ (loaded().getPadRow()->getGeneratorStateText(), stateBefore);
    EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), 0.5);
    EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (2), 0.0);

    // A generator without controls empties the list.
    loaded().declareGeneratorControls ({});
    EXPECT_EQ (loaded().getGeneratorControls().size(), 0);
    EXPECT_EQ (read (loaded(), Pad::declareGeneratorCommand), ControlValue::string ("[]"));
}

TEST_F (PadVideoFixture, SettingsAreStoredWithTheSessionAndPublishedWhenItReloads)
{
    loaded().declareGeneratorControls (speedAndInvert());
    sendNormal (loaded(), Pad::videoHueCommand, 0.125);
    sendNormal (loaded(), Pad::videoScaleCommand, 0.625);
    sendText (loaded(), Pad::videoKeyColorCommand, "ff00ff00");
    send (loaded(), Pad::videoKeyOnCommand, control::ControlAction (control::ControlAction::setLogicType, ControlValue::logic (true)));
    sendNormal (loaded(), Pad::firstGeneratorCommand, 0.875);
    send (loaded(), Pad::firstGeneratorCommand + 3, control::ControlAction (control::ControlAction::setLogicType, ControlValue::logic (false)));

    // The new session reads its pads from the library, so unsaved changes have to be written
    // first: generator values sit in the row, the picture values in the track. The casts give the
    // list one element type, which two different pointer types could not.
    for (auto* element : { (samples::CollectionGenericElement*) loaded().getPadRow(), (samples::CollectionGenericElement*) loaded().getMediaTrack() })
        ASSERT_TRUE (element->savePendingChanges());

    // The listener and the command target must let go of the old session before makePackSession
    // replaces it, and are attached to the new pad and session only once its pads have loaded.
    loaded().removeListener (&told);
    centre.setFirstCommandTarget (nullptr);
    makePackSession();
    session->loadSamplePackById (pack.pack);
    ASSERT_TRUE (waitForPads());
    loaded().addListener (&told);
    centre.setFirstCommandTarget (session.get());

    struct Case { int command; ControlValue value; };
    const Case reloaded[] = {
        { Pad::videoHueCommand, ControlValue::normal (0.125) }, { Pad::videoScaleCommand, ControlValue::normal (0.625) },
        { Pad::videoKeyColorCommand, ControlValue::string ("ff00ff00") }, { Pad::videoKeyGreenCommand, ControlValue::normal (1.0) },
        { Pad::videoKeyOnCommand, ControlValue::logic (true) },
    };

    for (const auto& c : reloaded)
    {
        EXPECT_EQ (read (loaded(), c.command), c.value) << c.command;
        // The reload publishes an unknown number of states, so this waits for the last one to
        // match instead of for a count.
        EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
            const auto values = collector.valuesOf (padAddress (loaded(), c.command));
            return ! values.empty() && values.back() == c.value;
        }, 20000)) << c.command;
    }

    // The generator's values wait in the row for the generator to declare its controls again.
    EXPECT_DOUBLE_EQ (loaded().getGeneratorFloat (1), 0.0);
    // What the reload published reaches the collector before it is counted.
    ASSERT_TRUE (deliverPostedStates (centre));
    const auto before = publishedCount (loaded(), Pad::firstGeneratorCommand);
    // Declaring the names again connects them to the stored state, so 0.875 and false come out
    // instead of the declared 0.25 and true.
    loaded().declareGeneratorControls (speedAndInvert());
    EXPECT_EQ (lastPublished (loaded(), Pad::firstGeneratorCommand, before + 1), ControlValue::normal (0.875));
    EXPECT_EQ (read (loaded(), Pad::firstGeneratorCommand + 3), ControlValue::logic (false));
}

} // namespace session_tests
