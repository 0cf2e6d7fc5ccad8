/*
 * Checks the table of pad commands as a controller meets it: which identifiers exist, how they are
 * described, what each value reads back after a write, and what the triggers and media commands do
 * to the pad and the library. The fixture loads a small pack and makes the session the centre's
 * command target; send then takes an address or an alias, resolves it and dispatches, while read
 * asks the centre for the result. Much of the state carries over within a test, so the order of
 * its commands matters. In an alias the column is part of the family name and the device is the
 * row, both counted from one.
 */
#include "tests/engine/session/PackFixture.h"
#include "control/Modifiers.h"
#include "tests/engine/session/StateCollector.h"

#include "control/ControlCenter.h"
#include "engine/pads/PadAudioProcessor.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"

#include <map>

namespace session_tests
{

using marlowfen_engine::Pad;
using control::ControlValue;

/** The aliases the program's registry makes ("fam(<family>)[0x<device>].<identifier>"), read from
    the control centre's catalogue; an alias naming two commands is kept as a collision. */
struct CatalogueAliases
{
    // Reads the catalogue as it stands, so the session whose commands are wanted should already be
    // the centre's command target.
    explicit CatalogueAliases (control::ControlCenter& centre)
    {
        for (int i = 0; i < centre.getNumControls(); ++i)
        {
            control::ControlDescription d;
            // Entries without a description, or outside the control space, have no alias of this
            // form.
            if (! centre.getControlDescription (i, d) || d.address.getSpace() != control::ControlAddress::controlSpace)
                continue;

            // The device is written in hexadecimal, so the pad at (0, 1) gives
            // "fam(PadColumn1)[0x2].Gain" and a tenth device would be 0xa.
            const auto alias = "fam(" + centre.getControlFamilyName (d.address) + ")[0x"
                               + juce::String::toHexString ((int) d.address.getDevice()) + "]." + d.identifier;
            // The first address stays under its alias. Meeting the same address again is no
            // collision; a different one is.
            auto [found, added] = addresses.emplace (alias, d.address);
            if (! added && found->second != d.address)
                collisions.add (alias);
        }
    }

    std::map<juce::String, control::ControlAddress> addresses;
    juce::StringArray collisions;
};

/** A loaded 2 x 2 pack: "kick" at (0, 0), "snare" at (1, 0); files written as media paths are
    imported as tracks of the library. */
struct PadCommandFixture : PackFixture
{
    void SetUp() override
    {
        auto options = packOptions();
        // Takes the place of the program's import: it notes the path, then adds a track row of a
        // tenth of a second and returns its id, which the session puts on the pad.
        options.importMediaFile = [this] (const juce::File& f) {
            imported.add (f.getFullPathName());
            return library().addTrack (f.getFullPathName(), 0.1);
        };
        // Kept so that a test can make a second session with the same options over the same
        // library.
        sessionOptions = options;
        makeSession (options);
        // The pack and its pads must be in the library before it is loaded by id. The cells (0, 1)
        // and (1, 1) stay empty, and tests rely on that.
        pack = library().addPack ("Commands", 2, 2);
        library().addPad (pack.grid, library().addClipTrack ("kick"), 0, 0);
        library().addPad (pack.grid, library().addClipTrack ("snare"), 1, 0);
        session->loadSamplePackById (pack.pack);
        ASSERT_TRUE (waitForPads());
        centre.setFirstCommandTarget (session.get());
    }

    // The session is destroyed before the centre, which must not keep pointing at it.
    void TearDown() override { centre.setFirstCommandTarget (nullptr); }

    /** Dispatches "<address or alias> .= <action>" as a controller would. */
    bool send (const juce::String& text)
    {
        const auto target = text.upToFirstOccurrenceOf (" .= ", false, false);
        // A text operand is taken whole, as a client's string would arrive: spaces, slashes and all.
        const auto actionText = text.fromFirstOccurrenceOf (" .= ", false, false);
        control::ControlAction action;
        // The text runs from the first opening bracket to the last character but one, so brackets
        // inside it survive and "SetString(   )" carries three spaces.
        if (actionText.startsWith ("SetString(") && actionText.endsWithChar (')'))
            action = control::ControlAction (control::ControlAction::setStringType,
                                             ControlValue::string (actionText.fromFirstOccurrenceOf ("(", false, false).dropLastCharacters (1)));
        else if (! action.parse (actionText))
            return false;

        control::ControlAddress address;
        // A leading @ marks an address in its canonical form; anything else is looked up as an
        // alias.
        if (target.startsWithChar ('@'))
        {
            if (! address.parse (target))
                return false;
        }
        else
        {
            // Built at the first alias sent, by which time SetUp has made the session the command
            // target.
            if (aliases == nullptr)
                aliases = std::make_unique<CatalogueAliases> (centre);
            auto found = aliases->addresses.find (target);
            // An unknown alias gives false, as does text that does not parse, so a misspelt
            // identifier fails the test that sends it.
            if (found == aliases->addresses.end())
                return false;
            address = found->second;
        }

        return centre.dispatchCommand (control::ControlCommand (address, action), control::Modifiers());
    }

    // Whether the centre answered is not reported; the table test below calls getControlValue
    // itself to check that.
    ControlValue read (const Pad& pad, int command)
    {
        ControlValue value;
        centre.getControlValue (padAddress (pad, command), value);
        return value;
    }

    // Counts from zero, unlike the aliases: pad (1, 0) is PadColumn2, device 0x1.
    Pad& pad (int column, int row) { return *session->getPad (column, row); }

    PackLibrary::Pack pack;
    marlowfen_engine::Session::Options sessionOptions;
    // Stays empty as long as the session refuses a media path, which is how a refusal is seen.
    juce::StringArray imported;
    /** Read once: the catalogue does not change while a test sends its commands. */
    std::unique_ptr<CatalogueAliases> aliases;
};

juce::String canonical (const Pad& pad, int command)
{
    return padAddress (pad, command).toString();
}

TEST_F (PadCommandFixture, EveryIdentifierNamesOneCommand)
{
    // A fresh catalogue, since the test is about the collisions found while it is read.
    CatalogueAliases aliases (centre);
    EXPECT_TRUE (aliases.collisions.isEmpty()) << aliases.collisions.joinIntoString (", ");
    EXPECT_EQ (aliases.addresses.count ("fam(Session)[0x1].AllStop"), 1u);
    EXPECT_EQ (aliases.addresses.count ("fam(Session)[0x1].AllStopNow"), 1u);

    // The table's shape as controllers see it: every pad answers to the same 114 commands, 32
    // the user FX on its picture.
    control::ControlDescription d;
    int commands = 0;
    // An id in the range that the centre cannot describe lowers the count, so a gap in the
    // numbering shows.
    for (int id = 1; id <= 114; ++id)
        commands += centre.describeControl (padAddress (pad (0, 0), id), d) ? 1 : 0;
    EXPECT_EQ (commands, 114);
    ASSERT_TRUE (centre.describeControl (padAddress (pad (0, 0), 32), d));
}

TEST_F (PadCommandFixture, DescriptionsOfTheTable)
{
    struct Case { int id; const char* identifier; int kind, io; bool hidden; };
    using V = ControlValue;
    // The rows mix commands that are written and read, that are only written and that are only
    // published; RevealMediaPath is the hidden one among them.
    const Case cases[] = {
        { 1, "MediaPath", V::String, control::ioInOut, false }, { 18, "RevealMediaPath", V::Trigger, control::ioIn, true },
        { 45, "ArtworkPath", V::String, control::ioInOut, false }, { 47, "ArtworkThumbPath", V::String, control::ioOut, false },
        { 71, "PlayDenied", V::Trigger, control::ioOut, false }, { 72, "FocusChangeDenied", V::Trigger, control::ioOut, false },
        { 12, "MediaVideoCategoryId", V::Integer, control::ioInOut, false }, { 13, "MediaVideoCategory", V::String, control::ioOut, false },
        { 114, "VideoISFBoolControl4", V::Logic, control::ioInOut, false }, { 81, "SendToDrumPad", V::Integer, control::ioIn, false },
    };

    for (const auto& c : cases)
    {
        control::ControlDescription d;
        ASSERT_TRUE (centre.describeControl (padAddress (pad (0, 0), c.id), d)) << c.identifier;
        EXPECT_EQ (d.identifier, c.identifier);
        EXPECT_EQ (d.kind, c.kind) << c.identifier;
        EXPECT_EQ (d.ioMode, c.io) << c.identifier;
        EXPECT_EQ (d.hidden, c.hidden) << c.identifier;
    }

    // An empty display name shows the identifier; triggers that only publish read as Trigger values.
    EXPECT_EQ (centre.getControlName (padAddress (pad (0, 0), 45)), "ArtworkPath");
    EXPECT_EQ (read (pad (0, 0), 71).getKind(), ControlValue::Trigger);
}

TEST_F (PadCommandFixture, ValueCommandsReadBackWhatWasWritten)
{
    // A case whose action is empty writes nothing and reads a value that follows from earlier
    // cases, such as "1/8" after a repeat of 4.
    struct Case { const char* identifier; const char* action; ControlValue expected; };
    // The cases run from top to bottom on one pad, so moving one can change what later ones
    // expect. Limits apply on the way: repeat 40 becomes 9 and play mode 5 becomes 2. The key
    // colour shows the carry-over: ff00ff with red set to 0 leaves only blue and reads "ff",
    // without leading zeros; zz00ff is no colour and leaves that; blue at 0.5 is held in 8 bits as
    // 128 and reads back as 128 / 255, about 0.502.
    const Case cases[] = {
        { "Gain", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "MuteAudio", "SetLogic(true)", ControlValue::logic (true) },
        { "TempoFollow", "SetLogic(false)", ControlValue::logic (false) },
        { "SpeedFactor", "SetNormal(.[0.75])", ControlValue::normal (0.75) },
        { "SpeedFactorValue", "", ControlValue::string ("x2.00") },
        // The loop's points and the envelope's times move a step the way the value points: a
        // hundredth of a clip these processors give no length; the sustain level is taken as sent.
        { "StartPosition", "SetNormal(.[0.125])", ControlValue::normal (0.01) },
        { "EndPosition", "SetNormal(.[0.875])", ControlValue::normal (0.99) },
        { "AttackControl", "SetNormal(.[0.25])", ControlValue::normal (0.01) },
        { "DecayControl", "SetNormal(.[0.375])", ControlValue::normal (0.49) },
        { "SustainControl", "SetNormal(.[0.5])", ControlValue::normal (0.5) },
        { "ReleaseControl", "SetNormal(.[0.625])", ControlValue::normal (0.01) },
        { "Reverse", "SetLogic(true)", ControlValue::logic (true) },
        { "Panning", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "RepeatFrequency", "SetInteger(4)", ControlValue::integer (4) },
        { "RepeatFrequencyString", "", ControlValue::string ("1/8") },
        { "RepeatFrequency", "SetInteger(40)", ControlValue::integer (9) },
        { "Transpose", "SetInteger(-3)", ControlValue::integer (-3) },
        { "GainStringValue", "", ControlValue::string ("-6.0dB") },
        { "MediaBeatsCount", "SetInteger(8)", ControlValue::integer (8) },
        { "MediaBpm", "SetReal(100)", ControlValue::real (100.0) },
        { "DoubleBpmEnabled", "", ControlValue::logic (true) },
        // Halving 100 BPM gives 50, a tempo the processor no longer stretches to the clock.
        { "HalveBpmEnabled", "", ControlValue::logic (false) },
        { "MediaTypeId", "", ControlValue::integer (1) },
        { "IsMediaEditable", "", ControlValue::logic (false) },
        { "HasAudioSubstitute", "", ControlValue::logic (false) },
        { "ColorId", "SetInteger(3)", ControlValue::integer (3) },
        { "Volume", "SetNormal(.[0.5])", ControlValue::normal (0.5) },
        { "QuantizeValue", "SetReal(1)", ControlValue::real (1.0) },
        { "QuantizeValueString", "", ControlValue::string ("1") },
        { "PlayModeId", "SetInteger(5)", ControlValue::integer (2) },
        { "PlayModeId", "SetInteger(-1)", ControlValue::integer (-1) },
        { "PlayModeId", "SetInteger(0)", ControlValue::integer (0) },
        // No sequencer on this product's pads: nothing replays, whatever is stored.
        { "ReplaySequenceQuantizeValue", "SetReal(2)", ControlValue::real (-1.0) },
        { "Overdub", "SetLogic(true)", ControlValue::logic (true) },
        { "RecordLength", "SetInteger(8)", ControlValue::integer (8) },
        { "RecordLengthString", "", ControlValue::string ("8") },
        // With overdub on, the 8-beat clip decides the length.
        { "RecordLength", "SetInteger(1)", ControlValue::integer (8) },
        { "RecordProgress", "", ControlValue::normal (0.0) },
        { "RecordBeatCountDown", "", ControlValue::integer (-1) },
        { "MediaInstrumentId", "SetInteger(2)", ControlValue::integer (2) },
        { "MediaVideoCategoryId", "SetInteger(1)", ControlValue::integer (1) },
        { "MediaSampleTypeId", "SetInteger(1)", ControlValue::integer (1) },
        { "MediaName", "SetString(Kick two)", ControlValue::string ("Kick two") },
        { "MediaName", "SetString(   )", ControlValue::string ("Kick two") },
        { "VideoHue", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoContrast", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoBrightness", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoSaturation", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoKeyOnOff", "SetLogic(true)", ControlValue::logic (true) },
        { "VideoKeyColor", "SetString(ff00ff)", ControlValue::string ("ff00ff") },
        { "VideoKeyColorG", "", ControlValue::normal (0.0) },
        { "VideoKeyColorR", "SetNormal(.[0])", ControlValue::normal (0.0) },
        { "VideoKeyColor", "", ControlValue::string ("ff") },
        { "VideoKeyColor", "SetString(zz00ff)", ControlValue::string ("ff") },
        { "VideoKeyColorB", "SetNormal(.[0.5])", ControlValue::normal (128.0 / 255.0) },
        { "VideoKeyParam1", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoKeyParam2", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoScale", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoXPosition", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoYPosition", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoISFFloatControl1", "SetNormal(.[0.75])", ControlValue::normal (0.75) },
        { "VideoISFBoolControl1", "SetLogic(true)", ControlValue::logic (true) },
        { "VideoISFFloatControl2", "SetNormal(.[0.5])", ControlValue::normal (0.5) },
        { "VideoISFBoolControl2", "SetLogic(true)", ControlValue::logic (true) },
        { "VideoISFFloatControl3", "SetNormal(.[0.25])", ControlValue::normal (0.25) },
        { "VideoISFBoolControl3", "SetLogic(true)", ControlValue::logic (true) },
        { "VideoISFFloatControl4", "SetNormal(.[1])", ControlValue::normal (1.0) },
        { "VideoISFBoolControl4", "SetLogic(true)", ControlValue::logic (true) },
        { "VideoFx", "SetString(/fx/Glow.fs?)", ControlValue::string ("/fx/Glow.fs?") },
    };

    auto& kick = pad (0, 0);
    auto& snare = pad (1, 0);
    // As the video engine does once it compiled a generator with four controls.
    const std::vector<Pad::GeneratorControl> controls { { "float", "a", 0.0 }, { "bool", "b", false },
                                                        { "float", "c", 0.0 }, { "bool", "d", false } };
    // Both pads get the list, because the whole table, generator controls included, runs on each
    // of them.
    kick.declareGeneratorControls (controls);
    snare.declareGeneratorControls (controls);

    // The same table through both forms of address: kick by canonical address, snare by alias.
    CatalogueAliases catalogue (centre);

    for (auto* target : { &kick, &snare })
    {
        for (const auto& c : cases)
        {
            // Both pads are in the first row, hence device 0x1; only the column in the family name
            // differs.
            const auto alias = "fam(PadColumn" + juce::String (target->getColumn() + 1) + ")[0x1]." + c.identifier;
            // Checked before the lookup below, as operator[] on a map would quietly insert an
            // empty address for a missing alias.
            ASSERT_EQ (catalogue.addresses.count (alias), 1u) << alias;
            const auto address = catalogue.addresses[alias];

            if (juce::String (c.action).isNotEmpty())
            {
                // The two forms differ in the write alone. The value is read by address for both
                // pads, so an alias that led elsewhere would show as an unchanged value.
                const auto head = target == &kick ? address.toString() : alias;
                ASSERT_TRUE (send (head + " .= " + c.action)) << alias << " " << c.action;
            }

            ControlValue value;
            ASSERT_TRUE (centre.getControlValue (address, value)) << alias;
            EXPECT_EQ (value, c.expected) << alias << " after " << c.action << ": " << value.toString();
        }
    }

    // What was written lives in the rows: a pad reloaded from the library reads the same.
    for (auto* element : { (samples::CollectionGenericElement*) kick.getPadRow(), (samples::CollectionGenericElement*) kick.getMediaTrack() })
        ASSERT_TRUE (element->savePendingChanges());

    // Drumming pads only: a grid pad keeps its column's channel.
    ASSERT_TRUE (send ("fam(PadColumn2)[0x1].MixerChannel .= SetInteger(5)"));
    // The command is accepted but has no effect: the channel is still 1, the snare's column
    // counted from zero.
    EXPECT_EQ (read (snare, Pad::mixerChannelCommand), ControlValue::integer (1));

    // makeSession destroys the old session, so the centre has to drop it first. It is not set
    // again: the checks below ask the pad directly.
    centre.setFirstCommandTarget (nullptr);
    makeSession (sessionOptions);
    session->loadSamplePackById (pack.pack);
    ASSERT_TRUE (waitForPads());
    // Fetched anew, because kick and snare refer to pads of the session that is gone.
    auto& reloaded = pad (0, 0);
    ASSERT_NE (reloaded.getMediaTrack(), nullptr);
    // The earlier declaration was made on the old pad, so the new one gets its own before a
    // generator control is read.
    reloaded.declareGeneratorControls (controls);
    EXPECT_DOUBLE_EQ (reloaded.getSetting (Pad::gainCommand), 0.25);
    // The rows hold what the pad made of the writes, not what was sent: 9 for the 40, and 0.01 for
    // the attack's single step towards 0.25.
    EXPECT_DOUBLE_EQ (reloaded.getSetting (Pad::repeatCommand), 9.0);
    EXPECT_DOUBLE_EQ (reloaded.getSetting (Pad::transposeCommand), -3.0);
    EXPECT_DOUBLE_EQ (reloaded.getSetting (Pad::attackCommand), 0.01);
    // An 8-bit colour cannot hold 0.5 exactly; 128 / 255 is off by about 0.002, within the one
    // step of 1 / 255 allowed here.
    EXPECT_NEAR (reloaded.getSetting (Pad::videoKeyBlueCommand), 0.5, 1.0 / 255.0);
    EXPECT_DOUBLE_EQ (reloaded.getSetting (Pad::lastGeneratorCommand), 1.0);
    // The name made of spaces was not taken, so the one before it is what was saved.
    EXPECT_EQ (reloaded.getMediaTrack()->getName(), "Kick two");
}

TEST_F (PadCommandFixture, WrittenValuesOutsideTheirRangeOrNotANumberChangeNothing)
{
    auto& kick = pad (0, 0);
    // A value inside the range, so that both a refusal and a limit can be told from it.
    kick.setSetting (Pad::gainCommand, 0.25);

    // None of these is brought to a limit: an infinite gain taken as "too large" would read 1.0,
    // but the earlier 0.25 stays.
    for (double junk : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        kick.setSetting (Pad::gainCommand, junk);
        kick.setSetting (Pad::mediaBpmCommand, junk);
        EXPECT_DOUBLE_EQ (kick.getSetting (Pad::gainCommand), 0.25);
    }

    // A finite number beyond the range is treated differently from an infinite one: it is brought
    // to the nearest limit.
    kick.setSetting (Pad::gainCommand, 7.0);
    EXPECT_DOUBLE_EQ (kick.getSetting (Pad::gainCommand), 1.0);
}

TEST_F (PadCommandFixture, TriggersAndPlayCommandsActOnThePad)
{
    auto& kick = pad (0, 0);
    // Makes a trigger for the kick, the pad in the first column and row.
    const auto alias = [] (const char* identifier) { return juce::String ("fam(PadColumn1)[0x1].") + identifier + " .= Trigger"; };

    ASSERT_TRUE (send ("fam(PadColumn1)[0x1].MediaBpm .= SetReal(100)"));
    ASSERT_TRUE (send ("fam(PadColumn1)[0x1].MediaBeatsCount .= SetInteger(8)"));
    // Tempo and beats double together, so the clip's length still fits: 8 beats at 100 BPM and 16
    // at 200 BPM both last 4.8 s.
    ASSERT_TRUE (send (alias ("DoubleBpm")));
    EXPECT_DOUBLE_EQ (kick.getMediaBpm(), 200.0);
    EXPECT_EQ (kick.getBeats(), 16);
    // A refused doubling still counts as a command delivered, so send is true and the tempo tells
    // the outcome. The beats are untouched too, as the 8 after the next halving shows.
    ASSERT_TRUE (send (alias ("DoubleBpm")));   // 400 BPM: refused
    EXPECT_DOUBLE_EQ (kick.getMediaBpm(), 200.0);
    ASSERT_TRUE (send (alias ("HalveBpm")));
    EXPECT_DOUBLE_EQ (kick.getMediaBpm(), 100.0);
    EXPECT_EQ (kick.getBeats(), 8);
    // With a tempo set, the toggle clears it; 0 stands for a clip without one.
    ASSERT_TRUE (send (alias ("ToggleBpm")));
    EXPECT_DOUBLE_EQ (kick.getMediaBpm(), 0.0);
    ASSERT_TRUE (send (alias ("CalcBpm")));     // a tenth of a second is too short for a tempo
    EXPECT_DOUBLE_EQ (kick.getMediaBpm(), 0.0);
    ASSERT_TRUE (send (alias ("DropBpm")));
    EXPECT_DOUBLE_EQ (kick.getMediaBpm(), 0.0);

    // Moved away from their resting values so that the reset has something to undo.
    kick.setSetting (Pad::attackCommand, 0.5);
    kick.setSetting (Pad::startCommand, 0.5);
    ASSERT_TRUE (send (alias ("ResetADSR")));
    EXPECT_DOUBLE_EQ (kick.getSetting (Pad::attackCommand), 0.0);
    // The decay rests at 0.5, not at 0 as the attack and the start do.
    EXPECT_DOUBLE_EQ (kick.getSetting (Pad::decayCommand), 0.5);
    EXPECT_DOUBLE_EQ (kick.getSetting (Pad::startCommand), 0.0);

    // Selecting moves the focus as well, and the focus counts from one: column 2, row 1.
    ASSERT_TRUE (send ("fam(PadColumn2)[0x1].Select .= Trigger"));
    EXPECT_EQ (session->getFocusedCell (0), std::make_pair (2, 1));

    // The counter lives on this function's stack, so it must be removed from the pad before the
    // function ends.
    struct Counter : Pad::Listener { void mediaChanged (Pad*) override { ++media; } int media = 0; } counter;
    kick.addListener (&counter);
    ASSERT_TRUE (send (alias ("ReloadMedia")));
    // Counted straight after the command, without running the message loop: the listener is called
    // during the dispatch.
    EXPECT_EQ (counter.media, 1);
    kick.removeListener (&counter);

    // Sent to the pad at (1, 1), which is empty, so these commands must also be accepted where
    // there is no media to act on.
    for (auto* harmless : { "RevealMediaPath", "RevealAudioSubstituteMediaPath", "EditMedia", "ResetArtwork", "UnloadAudioSubstitute" })
        EXPECT_TRUE (send (juce::String ("fam(PadColumn2)[0x2].") + harmless + " .= Trigger")) << harmless;

    ASSERT_TRUE (send ("fam(PadColumn1)[0x1].SendToDrumPad .= SetInteger(0)"));   // no drumming grid: nothing

    ASSERT_TRUE (send ("fam(PadColumn1)[0x1].Play .= SetLogic(true)"));
    // A press stays readable until its release, with no need for the pad to sound.
    EXPECT_EQ (read (kick, Pad::pressedCommand), ControlValue::logic (true));
    ASSERT_TRUE (send ("fam(PadColumn1)[0x1].Play .= SetLogic(false)"));
    EXPECT_EQ (read (kick, Pad::pressedCommand), ControlValue::logic (false));
    // These are checked for being accepted; what they leave behind is read after the loop.
    for (auto* play : { "PlayAndVolume .= SetNormal(.[0.5])", "PlayAndVolume .= SetNormal(.[0])", "NormalPlay .= SetNormal(.[0.75])",
                        "NormalPlay .= SetNormal(.[0])", "PlayPause .= SetLogic(true)", "PlayPause .= SetLogic(false)",
                        "DirectPlayState .= SetLogic(false)", "State .= SetLogic(false)", "MediaProgress .= SetNormal(.[0.5])" })
        EXPECT_TRUE (send (juce::String ("fam(PadColumn1)[0x1].") + play)) << play;
    // The level of the last press is kept: the 0 sent after 0.75 is a release and does not replace
    // it.
    EXPECT_EQ (read (kick, Pad::normalPlayCommand), ControlValue::normal (0.75));
    // Neither the presses nor the writes to State and MediaProgress changed the pad's state.
    EXPECT_EQ (read (kick, Pad::padStateCommand), ControlValue::integer (Pad::loaded));
    EXPECT_EQ (read (kick, Pad::mediaLoadingCommand), ControlValue::logic (false));

    // Empties the pad but leaves its row in the library, so the pack still has two pads.
    ASSERT_TRUE (send (alias ("UnloadWithoutRemovingFromPack")));
    EXPECT_EQ (kick.getPadRow(), nullptr);
    EXPECT_EQ (database().getSamplePadsOfGrid (pack.grid).size(), 2);
    // The plain unload deletes the pad's row as well, which takes the pack from two pads to one.
    ASSERT_TRUE (send ("fam(PadColumn2)[0x1].Unload .= Trigger"));
    EXPECT_EQ (read (pad (1, 0), Pad::padStateCommand), ControlValue::integer (Pad::empty));
    EXPECT_EQ (database().getSamplePadsOfGrid (pack.grid).size(), 1);
}

TEST_F (PadCommandFixture, AMediaPathOpensOnlyALocalFile)
{
    // An empty cell, reached below as device 0x2 because rows count from one in an alias.
    auto& empty = pad (0, 1);
    // Writes the file without adding a track, so the library can learn of it through the import
    // alone.
    const auto local = library().clip ("hat");

    // Web and file URLs, device nodes and relative paths: a media path has to be an absolute path
    // to an ordinary file.
    for (auto* refused : { "http://127.0.0.1/hat.wav", "/dev/zero", "/dev/null", "relative/hat.wav", "file:///tmp/hat.wav" })
    {
        // The command itself succeeds even for a refused path, so the refusal is read from the
        // importer's list and from the pad, which stays without a row.
        ASSERT_TRUE (send ("fam(PadColumn1)[0x2].MediaPath .= SetString(" + juce::String (refused) + ")")) << refused;
        EXPECT_TRUE (imported.isEmpty()) << refused;
        EXPECT_EQ (empty.getPadRow(), nullptr) << refused;
    }

    empty.setSettingText (Pad::mediaPathCommand, local.getFullPathName());
    // The list holds this one path, which also shows that none of the refused ones was imported
    // late.
    ASSERT_EQ (imported, juce::StringArray (local.getFullPathName()));
    ASSERT_NE (empty.getPadRow(), nullptr);
    EXPECT_EQ (read (empty, Pad::mediaPathCommand), ControlValue::string (local.getFullPathName()));
}

TEST_F (PadCommandFixture, MediaIdentifiers)
{
    auto& kick = pad (0, 0);
    auto& target = pad (1, 1);
    const auto kickTrack = kick.getMediaTrack()->getId();

    // An identifier has two parts, a kind and a number or a cell such as C1L1, and has to match as
    // a whole. A third part, a missing number, text after a number or cell, a cell off the grid
    // and a number too large for 64 bits each leave the pad empty.
    for (auto* junk : { "sampleTracks|1 OR 1=1", "sessionRecordings|1", "a|b|c", "sampleTracks|", "duplicate|C9L9",
                        "move|CL", "duplicate|C1L1x", "sampleTracks|99999999999999999999" })
    {
        target.setMediaId (junk);
        EXPECT_EQ (target.getPadRow(), nullptr) << junk;
    }

    // The pad gets a row of its own that points at the kick's track, so two pads now share one
    // track.
    target.setMediaId ("sampleTracks|" + juce::String (kickTrack));
    ASSERT_NE (target.getPadRow(), nullptr);
    EXPECT_EQ (target.getMediaTrack()->getId(), kickTrack);
    // The published identifier has the form that is accepted, so it can be sent back to load the
    // same track elsewhere.
    EXPECT_EQ (target.getPublishedString (Pad::mediaIdCommand), "sampleTracks|" + juce::String (kickTrack));

    // A copy or move onto the pad itself does nothing.
    const auto kickRow = kick.getPadRow()->getId();
    // Cells in identifiers count from one, so C1L1 is the kick's own cell, (0, 0).
    kick.setMediaId ("duplicate|C1L1");
    kick.setMediaId ("move|C1L1");
    ASSERT_NE (kick.getPadRow(), nullptr);
    // The same row id shows that the row was left alone, not deleted and made again.
    EXPECT_EQ (kick.getPadRow()->getId(), kickRow);

    target.setMediaId ("");
    EXPECT_EQ (target.getPadRow(), nullptr);
}

} // namespace session_tests

namespace session_tests
{

// A host's automation moves the processor's repeat: the pad shows it and keeps it in its row.
TEST_F (PadCommandFixture, ARepeatSetOnTheProcessorIsShownByThePad)
{
    // A real processor in place of the session's test pads, as the change has to start from a
    // processor parameter.
    marlowfen_engine::PadAudioProcessor processor ("repeat", true);
    auto& kick = pad (0, 0);
    // Kept to be put back at the end: the local processor is destroyed when the test returns,
    // while the pad lives on with the session.
    auto* previous = kick.getAudioProcessor();
    kick.setAudioProcessor (&processor);

    StateCollector collector;
    centre.addListener (&collector);
    // The parameter is normalised: 0.3 lands on repeat 3, whose text is "1/16".
    processor.setParameterById (marlowfen_engine::PadAudioProcessor::repeatFreqId, 0.3f, true);
    // The pad learns of the change through the message loop, so its setting and row are checked
    // after this wait.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        const auto values = collector.valuesOf (padAddress (kick, Pad::repeatTextCommand));
        return ! values.empty() && values.back() == ControlValue::string ("1/16");
    }, 20000));
    EXPECT_DOUBLE_EQ (kick.getSetting (Pad::repeatCommand), 3.0);
    // The pad's row takes the new repeat too, not just the pad's published text.
    EXPECT_FLOAT_EQ (kick.getPadRow()->getRepeat(), 3.0f);

    // The collector is local as well and must leave the centre before it is destroyed.
    centre.removeListener (&collector);
    kick.setAudioProcessor (previous);
}

} // namespace session_tests
