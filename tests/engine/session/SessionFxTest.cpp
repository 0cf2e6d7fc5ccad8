/*
 * Tests that drive a session's FX slots by control address and check the outcome in several
 * places: the values read back, the roll parameter of the column's audio group, the stored rows
 * and an exported pack. The fixture writes the pack, column and session rows before loading, since
 * the load brings their values into the slots. It then makes the session the command centre's
 * first target, which is how the send and read helpers reach it. Row saves are delayed, so the
 * tests that need them poll the database while the message loop runs. The last test renders audio
 * on a second thread while commands arrive.
 */
#include "tests/engine/session/PackFixture.h"
#include "control/Modifiers.h"
#include "tests/engine/session/StateCollector.h"

#include "engine/audio/SessionAudioProcessor.h"
#include "engine/packs/ImportContext.h"
#include "engine/packs/PackExport.h"
#include "engine/packs/PackJson.h"
#include "engine/session/FocusedFx.h"
#include "samples/Collection.h"
#include "samples/SamplePackColumn.h"
#include "samples/SampleSession.h"

#include <thread>

namespace session_tests
{

using control::ControlValue;
using marlowfen_engine::Fx;
using marlowfen_engine::FocusedFx;

/** An 8 x 8 pack whose session stores column 2's FX locked with X 0.25; commands go through the
    control centre to the session's FX places (no mini FX host runs behind them in this product). */
struct SessionFxFixture : PackFixture
{
    void SetUp() override
    {
        makePackSession();
        pack = library().addPack ("Fx", 8, 8);
        // Column index 2, volume 1.0, not muted, colour 0. The row has to exist before the update
        // below, which finds it by this id.
        column = library().addColumn (pack.session, 2, 1.0, false, 0);
        delayId = samples::Collection::getInstance()->getEffectId ("DELAY");
        // X and Y differ from each other and from the session's pair, so swapped axes or a mix-up
        // of column and session shows in the results. All four numbers are exact in binary, which
        // lets the tests compare them with EXPECT_EQ.
        database().update (samples::SamplePackColumn::tableName,
                           { { "effectLockParam", true }, { "effectXParam", 0.25 }, { "effectYParam", 0.75 }, { "effectId", delayId } },
                           { { "id", column } });
        database().update (samples::SampleSession::tableName, { { "effectXParam", 0.375 }, { "effectYParam", 0.625 } }, { { "id", pack.session } });
        // Loaded only after both updates, because the tests expect the slots to start from the
        // stored lock.
        session->loadSamplePackById (pack.pack);
        centre.setFirstCommandTarget (session.get());
        centre.addListener (&collector);
    }

    void TearDown() override
    {
        // The centre was given pointers to the collector and the session, so both are detached
        // while they still exist.
        centre.removeListener (&collector);
        centre.setFirstCommandTarget (nullptr);
    }

    static control::ControlAddress address (int family, int device, int command)
    {
        return control::ControlAddress (control::FamilyIndex ((std::uint32_t) family), control::DeviceIndex ((std::uint32_t) device),
                                        control::ControlIndex ((std::uint32_t) command));
    }
    // Devices count from 1 while slots count from 0: slot 0, the master, is device 1 and slot 3 is
    // device 4. Slot n above 0 serves column n - 1.
    static control::ControlAddress slot (int index, int command) { return address (Fx::slotFamily, index + 1, command); }
    static control::ControlAddress focused (int command) { return address (Fx::focusedFamily, 1, command); }

    // False when the text does not parse, in which case nothing is dispatched, and also when the
    // dispatch itself fails. Tests of refused commands must therefore use text that parses.
    bool send (const control::ControlAddress& to, const juce::String& actionText)
    {
        control::ControlAction action;
        return action.parse (actionText) && centre.dispatchCommand (control::ControlCommand (to, action), control::Modifiers());
    }

    // The return value of getControlValue is dropped, so a caller sees only the value and not
    // whether the address answered.
    ControlValue read (const control::ControlAddress& from)
    {
        ControlValue value;
        centre.getControlValue (from, value);
        return value;
    }

    // The index is the column's, counted from 0, so the group behind slot 2 is index 1.
    float columnRoll (int index, int code) { return session->getAudioProcessor()->getGroup (index)->getGroupParameter (code); }

    /** Every FX X and Y the exported pack's descriptions hold: "session" for the pack's own and
        "column <n>" for a column's, each as "x y". */
    juce::StringPairArray exportedFxValues()
    {
        const auto archive = clipFolder.getChildFile ("exported/Fx.zvkv");
        archive.getParentDirectory().createDirectory();
        {
            // The inner block ends the context before the archive is opened for reading below.
            marlowfen_engine::ImportContext context (nullptr);
            // A failed export gives an empty array, so the caller's comparisons fail on missing
            // values.
            if (! marlowfen_engine::PackExport::exportPack (context, archive, pack.pack))
                return {};
        }

        juce::StringPairArray found;
        // A std::function because the lambda calls itself, which it could not do through an auto
        // variable.
        std::function<void (const juce::var&)> visit = [&] (const juce::var& value) {
            if (auto* list = value.getArray())
                for (const auto& item : *list)
                    visit (item);
            if (auto* object = value.getDynamicObject())
            {
                // A missing property turns into empty text, which does no harm here: both branches
                // below require effect_x before they store the pair.
                const auto xy = value["effect_x"].toString() + " " + value["effect_y"].toString();
                // An object with row_number counts as the session, one with col as a column. The
                // order matters for an object that has both, which is taken as the session.
                if (object->hasProperty ("row_number") && object->hasProperty ("effect_x"))
                    found.set ("session", xy);
                else if (object->hasProperty ("col") && object->hasProperty ("effect_x"))
                    found.set ("column " + value["col"].toString(), xy);
                // Goes deeper after a match too, so columns nested inside the session object are
                // still found.
                for (const auto& property : object->getProperties())
                    visit (property.value);
            }
        };

        juce::ZipFile zip (archive);
        for (int i = 0; i < zip.getNumEntries(); ++i)
            if (const auto* entry = zip.getEntry (i); entry->filename.endsWith (".json"))
                if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i)); in != nullptr)
                {
                    // Read as the import reads it: a description it would refuse finds nothing.
                    juce::MemoryBlock bytes;
                    in->readIntoMemoryBlock (bytes);
                    if (const auto parsed = marlowfen_engine::PackJson::parse (bytes.getData(), bytes.getSize()))
                        visit (*parsed);
                }
        return found;
    }

    PackLibrary::Pack pack;
    juce::int64 column = -1, delayId = -1;
    StateCollector collector;
};

// Eight columns and the master make slots 0 to 8, so 8 is the last valid index and 9 gives null.
TEST_F (SessionFxFixture, AMasterAndOneSlotPerColumnRespondAtTheirAddresses)
{
    EXPECT_NE (session->getFxSlot (8), nullptr);
    EXPECT_EQ (session->getFxSlot (9), nullptr);
    EXPECT_TRUE (send (slot (3, Fx::rollLengthCommand), "SetNormal(.[1.0])"));
    // No host: the effect, the switch and the pad read their neutral values.
    EXPECT_TRUE (send (slot (3, Fx::paramXCommand), "SetNormal(.[0.7])"));
    // The command was accepted, yet 0.7 is not kept, because the slot has no host to hold it.
    EXPECT_EQ (read (slot (3, Fx::paramXCommand)).getNormal(), 0.0);
    EXPECT_FALSE (read (slot (3, Fx::onOffCommand)).getLogic());
    EXPECT_EQ (read (slot (3, Fx::selectFxCommand)).getInteger(), 0);
}

TEST_F (SessionFxFixture, RollTogglesActLikeRadioButtonsOnTheColumnsLoopRoll)
{
    using G = marlowfen_engine::GroupAudioProcessor;
    // The offset from the first toggle selects the length: 2 is a quarter, 3 a half, and the focus
    // test below shows that 4 is 1.0.
    const auto quarter = slot (2, Fx::firstRollToggleCommand + 2), half = slot (2, Fx::firstRollToggleCommand + 3);
    ASSERT_TRUE (send (quarter, "SetLogic(true)"));
    EXPECT_TRUE (read (quarter).getLogic());
    EXPECT_FALSE (read (half).getLogic());
    EXPECT_EQ (columnRoll (1, G::roll), 1.0f) << "slot 2 is column 1";
    // Quarter is not cleared first. A slot holds a single length, so choosing half must make
    // quarter read false by itself.
    ASSERT_TRUE (send (half, "SetLogic(true)"));
    EXPECT_FALSE (read (quarter).getLogic());
    EXPECT_TRUE (read (half).getLogic());
    ASSERT_TRUE (send (half, "SetLogic(false)"));
    EXPECT_FALSE (read (half).getLogic()) << "cleared, the length is 0";
    EXPECT_EQ (columnRoll (1, G::roll), 0.0f);

    // Switched off and on again, the roll stays silent until a length is chosen.
    ASSERT_TRUE (send (slot (2, Fx::rollOnOffCommand), "SetLogic(true)"));
    // The switch alone does not start the roll while the length is 0.
    EXPECT_EQ (columnRoll (1, G::roll), 0.0f);
    // Calls the slot directly, so its own range check is tested and not the command parser. NaN
    // fails every ordered comparison, so that check must accept what lies in range and not merely
    // reject what lies outside.
    for (double refused : { 0.0, -1.0, 3.0, std::nan ("") })
    {
        session->getFxSlot (2)->setRollLength (refused);
        EXPECT_EQ (read (slot (2, Fx::rollLengthCommand)).getNormal(), 0.0) << refused;
    }
    // The switch is still on from above, so a valid length is enough to start the roll.
    ASSERT_TRUE (send (slot (2, Fx::rollLengthCommand), "SetNormal(.[1.0])"));
    EXPECT_EQ (columnRoll (1, G::roll), 1.0f);
}

TEST_F (SessionFxFixture, TheColumnsStoredLockIsAppliedAndChangesAreWrittenBack)
{
    auto* fx = session->getFxSlot (3);   // column 2
    ASSERT_NE (fx, nullptr);
    EXPECT_TRUE (fx->isLocked()) << "read from the column's row";
    ASSERT_TRUE (send (slot (3, Fx::lockCommand), "SetLogic(false)"));
    EXPECT_FALSE (fx->isLocked());
    // Written with the record's delayed save.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        // Fetches the row anew on each pass, since the save happens some time after the command.
        const samples::SamplePackColumn stored (database().getItem (samples::SamplePackColumn::tableName, column));
        return ! stored.getEffectLockParam();
    }, 10000));
    const samples::SamplePackColumn stored (database().getItem (samples::SamplePackColumn::tableName, column));
    // Guards the next check, which would also pass if the effect were unknown and both ids were
    // -1.
    EXPECT_NE (delayId, -1);
    EXPECT_EQ (stored.getEffectId(), delayId) << "no host chose another effect: the stored one stays";
    // Nor did a host set X and Y: the pack's values survive its load and the row's next save.
    EXPECT_EQ (stored.getEffectXParam(), 0.25);
    EXPECT_EQ (stored.getEffectYParam(), 0.75);
    // Slot 0 stores its lock in the session's row, where slot 3 used its column's row.
    ASSERT_TRUE (send (slot (0, Fx::lockCommand), "SetLogic(true)"));
    EXPECT_TRUE (test_support::runMessageLoopUntil ([&] {
        return samples::SampleSession (database().getItem (samples::SampleSession::tableName, pack.session)).getEffectLockParam();
    }, 10000));
    const samples::SampleSession storedSession (database().getItem (samples::SampleSession::tableName, pack.session));
    EXPECT_EQ (storedSession.getEffectXParam(), 0.375);
    EXPECT_EQ (storedSession.getEffectYParam(), 0.625);
    // And a pack exported now carries them.
    const auto exported = exportedFxValues();
    EXPECT_EQ (exported["session"], "0.375 0.625") << exported.getDescription();
    EXPECT_EQ (exported["column 2"], "0.25 0.75") << exported.getDescription();
    EXPECT_FALSE (fx->bindToRecord (database().getItem (samples::SampleGrid::tableName, pack.grid))) << "not a column or pack row";
}

// Commands sent to the focused address go to whichever slot has the focus, and that slot's states
// are published at the focused address as well as its own.
TEST_F (SessionFxFixture, TheFocusedFxForwardsToTheFocusedSlotAndEchoesItsStates)
{
    auto& focusedFx = *session->getFocusedFx();
    EXPECT_EQ (focusedFx.getFocusedIndex(), 0);
    // Both lie outside the accepted range and leave the focus at 0. The range is wider than the
    // nine slots, as 15 is accepted further down.
    for (const char* ignored : { "SetInteger(-1)", "SetInteger(21)" })
    {
        send (focused (FocusedFx::focusCommand), ignored);
        EXPECT_EQ (focusedFx.getFocusedIndex(), 0) << ignored;
    }
    ASSERT_TRUE (send (focused (FocusedFx::focusCommand), "SetInteger(4)"));
    ASSERT_TRUE (send (focused (Fx::firstRollToggleCommand + 4), "SetLogic(true)"));
    EXPECT_EQ (session->getFxSlot (4)->getRollLength(), 1.0) << "as if sent to slot 4 itself";
    ASSERT_TRUE (send (focused (Fx::lockCommand), "SetLogic(true)"));
    EXPECT_TRUE (collector.waitFor (slot (4, Fx::lockCommand), 1));
    EXPECT_TRUE (collector.waitFor (focused (Fx::lockCommand), 1)) << "published at both addresses";
    EXPECT_TRUE (read (focused (Fx::lockCommand)).getLogic());

    // A focus beyond the session's slots focuses nothing: forwarded commands fail.
    ASSERT_TRUE (send (focused (FocusedFx::focusCommand), "SetInteger(15)"));
    // The index is kept although no slot has it, so the failure below comes from forwarding and
    // not from a refused focus.
    EXPECT_EQ (focusedFx.getFocusedIndex(), 15);
    EXPECT_FALSE (send (focused (Fx::lockCommand), "SetLogic(false)"));
    EXPECT_FALSE (focusedFx.isFocused (4));
    focusedFx.clear();
    EXPECT_FALSE (send (focused (Fx::rollOnOffCommand), "SetLogic(true)"));
}

/** The audio thread renders the session while the message thread toggles rolls, moves the focus
    and tweaks the focused place through their addresses. ThreadSanitizer watches both. */
TEST_F (SessionFxFixture, PlacesAreSwitchedFocusedAndTweakedWhileTheAudioRuns)
{
    auto* root = session->getAudioProcessor();
    // Prepared before the audio thread starts and released only after it has joined, so neither
    // call overlaps processBlock.
    root->prepareToPlay (48000.0, 256);
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Runs on to at least 20 blocks even if the message thread finishes its loop first, so a
        // slow start of this thread cannot leave the test without rendering.
        while (! done.load() || blocks.load() < 20)
        {
            buffer.clear();
            root->processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });
    for (int i = 0; i < 300; ++i)
    {
        // The different divisors vary the combinations. With i = 13, slot 4 gets toggle 1 set, the
        // focus moves to 4, the length becomes 0.3 and the lock is cleared. Results are ignored,
        // because this loop looks for data races and not for values.
        send (slot (i % 9, Fx::firstRollToggleCommand + i % 6), i % 4 == 0 ? "SetLogic(false)" : "SetLogic(true)");
        send (focused (FocusedFx::focusCommand), "SetInteger(" + juce::String (i % 9) + ")");
        send (focused (Fx::rollLengthCommand), "SetNormal(.[" + juce::String ((i % 10) / 10.0) + "])");
        send (focused (Fx::lockCommand), i % 2 == 0 ? "SetLogic(true)" : "SetLogic(false)");
    }
    done.store (true);
    audio.join();
    root->releaseResources();
    EXPECT_GE (blocks.load(), 20);
}

} // namespace session_tests
