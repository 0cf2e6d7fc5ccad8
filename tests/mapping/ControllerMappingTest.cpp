/*
 * Checks how a controller mapping reads its sets from the attached controller, plays them, and
 * writes changes back to the document and its file. The fixture feeds key events to a keyboard
 * mapping on a small test deck and watches which controllers its listener is told of. A change
 * goes from the set to the document, by a posted message, an explicit call or the end of the
 * mapping, and from there to the file when the document is saved. Tests of saved state therefore
 * write back, save and then load a new list from the folder.
 */
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/KeyboardControllerList.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "mapping/control/KeyboardControllerSetup.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace controller_mapping_test
{

using control::ControllerInfo;
using juce::KeyPress;

/** Counts the controllers it is told of. */
struct Attached : control::ControllerMappingListener
{
    // A detach is recorded too, as a null reference.
    void controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller> controller) override { told.push_back (controller); }
    std::vector<core::Ref<control::Controller>> told;
};

/** Runs the message loop until everything posted before it has run. */
void flushMessages()
{
    // Posted messages run in order, so once this one has run, those posted earlier have run as
    // well. A failed assertion here ends this helper and marks the test as failed, but does not
    // stop the test.
    bool done = false;
    juce::MessageManager::callAsync ([&done] { done = true; });
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&done] { return done; }));
}

// P plays while it is held and F fires once for each press, so the two show held and momentary
// keys apart.
const juce::String builtInText (R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="2449570333"/>
    <properties Model="Deck Keys" Manufacturer="Generic"/><icon/><mappings><input-mappings>
    <mapping control="fam(Deck)[0x1].Play"><keyboard keys="P"/><preset name="Holder Button"/></mapping>
    <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="F"/><preset name="Trigger Button"/></mapping>
    </input-mappings><output-mappings/></mappings></controller></main>)");

class ControllerMappingTest : public ::testing::Test
{
protected:
    ControllerMappingTest()
    {
        factory.initialise (folder);
        // Listening begins before any controller is attached, so a test's first setController is
        // the first entry.
        mapping->addListener (&attached);
        // Learning on a built-in controller adds its custom copy to this list.
        mapping->setControllerList (list.get());
        list->add (builtIn, false, true, false);
    }

    ~ControllerMappingTest() override
    {
        // The listener is the last member and so is destroyed before the mapping, which must no
        // longer know it by then.
        mapping->removeListener (&attached);
        folder.deleteRecursively();
    }

    void press (const KeyPress& key)
    {
        // The key counts as down before the press is reported, as it would with a real keyboard.
        world.keys.down.insert (key.getKeyCode());
        mapping->getEventPool().keyPressed (key, nullptr);
    }

    void release (const KeyPress& key)
    {
        // keyStateChanged does not say which key moved, so the pool has to ask which held keys are
        // still down. The key must be gone from the set first, or its release would go unseen.
        world.keys.down.erase (key.getKeyCode());
        mapping->getEventPool().keyStateChanged (false, nullptr);
    }

    void tap (const KeyPress& key)
    {
        press (key);
        release (key);
    }

    /** The program started again: a list loaded from the folder and a fresh keyboard mapping. */
    core::Ref<control::KeyboardControllerMapping> restart (std::int32_t controllerId)
    {
        // This list is read from the data folder, so what a test did not save is lost here, just
        // as after a real restart.
        list = std::make_unique<control::KeyboardControllerList>();
        core::Ref<control::KeyboardControllerMapping> fresh (new control::KeyboardControllerMapping (world.centre, world.keys));
        fresh->setController (list->findById (controllerId));
        return fresh;
    }

    const juce::File folder = test_support::createUniqueTempFolder ("controller-mappings-");
    mapping_test::KeyboardWorld world;
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    // Held by pointer so that restart can put a newly loaded list in its place.
    std::unique_ptr<control::ControllerList> list = std::make_unique<control::ControllerList>();
    core::Ref<control::Controller> builtIn = factory.createBuiltinController (builtInText.toRawUTF8(), builtInText.getNumBytesAsUTF8());
    core::Ref<control::KeyboardControllerMapping> mapping { new control::KeyboardControllerMapping (world.centre, world.keys) };
    Attached attached;
};

TEST_F (ControllerMappingTest, AttachingReadsTheSetsAndDetachingClearsThem)
{
    mapping->setController (builtIn);
    ASSERT_EQ (attached.told.size(), 1u);
    EXPECT_EQ (attached.told[0], builtIn);
    tap (KeyPress ('F'));
    EXPECT_EQ (world.deck.fired, 1);

    mapping->getKeyboardSet().unmapEvent (control::KeyboardEvent (KeyPress ('P')));
    // Changes to the set are written back by a posted message, so it has to run before the checks
    // can show that nothing is saved.
    flushMessages();
    EXPECT_EQ (mapping->getKeyPressesFor (world.deck.play).size(), 0) << "a built-in controller's set is edited in memory";
    EXPECT_FALSE (builtIn->getDocument().isSavePending());
    EXPECT_EQ (factory.getFolder (0).getNumberOfChildFiles (juce::File::findFiles), 0) << "and nothing is saved";

    mapping->setController (builtIn);
    EXPECT_EQ (attached.told.size(), 1u) << "the same controller again tells nothing";

    // The kind is the one thing that differs from the built-in text, so it alone can be the reason
    // the mappings are not read.
    const juce::String midiText = builtInText.replace ("kind=\"keyboard\"", "kind=\"midi\"");
    mapping->setController (factory.createBuiltinController (midiText.toRawUTF8(), midiText.getNumBytesAsUTF8()));
    tap (KeyPress ('F'));
    EXPECT_EQ (world.deck.fired, 1) << "a MIDI controller's mappings are not read; the set is cleared";

    mapping->setController ({});
    // Three in all: the built-in controller, the MIDI one and null. Attaching the same controller
    // again added none.
    ASSERT_EQ (attached.told.size(), 3u);
    EXPECT_EQ (attached.told[2], nullptr);
    EXPECT_EQ (mapping->getKind(), 0);
}

// The window lost the keyboard while a held key was down: the key is let go though the toolkit,
// which never saw its release, still reports it down, and its next press holds it again.
TEST_F (ControllerMappingTest, AHeldKeyLetGoWhenTheKeyboardIsLostIsPressedAgainByItsNextPress)
{
    mapping->setController (builtIn);
    press (KeyPress ('P'));
    ASSERT_TRUE (world.deck.playing);

    // P stays in the world's set of down keys here, as the toolkit missed its release.
    mapping->getEventPool().releaseHeldKeys();
    EXPECT_FALSE (world.deck.playing) << "the key still held where its release went";
    // The pool looks at the key states again and finds P still down. That alone must not start it
    // again.
    mapping->getEventPool().keyStateChanged (false, nullptr);
    EXPECT_FALSE (world.deck.playing);

    // P was already in the set, so the key press event is the one sign of a new press.
    press (KeyPress ('P'));
    EXPECT_TRUE (world.deck.playing) << "the next press was taken for a repeat";
    release (KeyPress ('P'));
    EXPECT_FALSE (world.deck.playing);
}

TEST_F (ControllerMappingTest, ChangesAreWrittenBackAndReadingIsNot)
{
    // Made from the built-in controller's information and mappings, but with a document that can
    // be saved.
    auto custom = factory.createController (0, builtIn->getDocument().getInfo(), &builtIn->getDocument().getMappings());
    mapping->setController (custom);
    // If reading the document counted as a change, its write-back would run here and leave a save
    // pending.
    flushMessages();
    EXPECT_FALSE (custom->getDocument().isSavePending()) << "reading the document is no change of it";

    // Both keys are unmapped before the message loop runs, so one write-back has to cover them
    // both.
    mapping->getKeyboardSet().unmapEvent (control::KeyboardEvent (KeyPress ('F')));
    mapping->getKeyboardSet().unmapEvent (control::KeyboardEvent (KeyPress ('P')));
    flushMessages();
    ASSERT_TRUE (custom->getDocument().isSavePending()) << "both changes written back in one go";
    // Saves at once instead of waiting for the pending save, so that the restart finds the file up
    // to date.
    custom->getDocument().saveNow();

    auto fresh = restart (custom->getDocument().getId());
    ASSERT_NE (fresh->getController(), nullptr);
    EXPECT_EQ (fresh->getController()->getDocument().getInputMappings()->getNumChildElements(), 0);
    EXPECT_EQ (fresh->getKeyPressesFor (world.deck.play).size(), 0);
}

TEST_F (ControllerMappingTest, AChangeMadeJustBeforeTheMappingGoesIsStillSaved)
{
    auto custom = factory.createController (0, builtIn->getDocument().getInfo(), &builtIn->getDocument().getMappings());
    {
        // This mapping lives until the end of the block, and no messages run in between. The
        // posted write-back has had no chance, so the change must reach the document as the
        // mapping goes.
        core::Ref<control::KeyboardControllerMapping> shortLived (new control::KeyboardControllerMapping (world.centre, world.keys));
        shortLived->setController (custom);
        shortLived->getKeyboardSet().unmapEvent (control::KeyboardEvent (KeyPress ('F')));
    }

    // The document belongs to the controller, which outlives the mapping, so the save can still be
    // made.
    ASSERT_TRUE (custom->getDocument().isSavePending());
    custom->getDocument().saveNow();
    EXPECT_EQ (restart (custom->getDocument().getId())->getKeyPressesFor (world.deck.fire).size(), 0);
}

TEST_F (ControllerMappingTest, AKeyLearntOnABuiltInControllerIsKeptAcrossARestart)
{
    mapping->setController (builtIn);
    const auto startedWith = list->size (true);
    juce::StringArray questions;
    // Stands in for the question box: it records the text and returns 0, the answer for Assign.
    auto ask = [&questions] (const juce::String&, const juce::String& text, const juce::StringArray&) { questions.add (text); return 0; };

    // Learn L for Play, then undo it: Cancel puts P back.
    auto* window = mapping->beginLearning (world.deck.play, 0, nullptr, ask);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (list->size (true), startedWith + 1) << "a custom copy of the built-in controller is listed";
    // Kept to show later that learning again uses this same copy.
    const auto copy = mapping->getController();
    ASSERT_FALSE (copy->isBuiltin());
    press (KeyPress ('L'));
    EXPECT_TRUE (world.deck.playing) << "the learnt key drives the control while learning";
    release (KeyPress ('L'));
    EXPECT_EQ (mapping->getLiveMapper()->getWindowMessage(), "Keyboard event: L");
    // The handler is called directly, so no message loop is needed.
    mapping->getLiveMapper()->getWindow()->findButton ("Cancel")->onClick();
    mapping->endLearning();
    // P is back and L is gone, though L had already been driving Play.
    EXPECT_EQ (mapping->getKeyPressesFor (world.deck.play), juce::Array<KeyPress> ({ KeyPress ('P') }));

    // Learn it again, taking F from Fire: the window shows the conflict and Assign keeps it.
    mapping->beginLearning (world.deck.play, 0, nullptr, ask);
    EXPECT_EQ (mapping->getController(), copy) << "already a custom controller: no second copy";
    tap (KeyPress ('F'));
    // F still belongs to Fire at this point, but the key goes to the control being learnt, so the
    // deck does not fire.
    EXPECT_EQ (world.deck.fired, 0) << "F drives only the learnt target while learning";
    auto* learnWindow = mapping->getLiveMapper()->getWindow();
    learnWindow->getNameEditor().setText ("Play on F");
    learnWindow->findButton ("OK")->onClick();
    // The conflict is asked about once, on OK. The cancelled round before it asked nothing.
    ASSERT_EQ (questions.size(), 1);
    EXPECT_TRUE (questions[0].contains ("\"Fire\"")) << questions[0];
    mapping->endLearning();
    // Two steps in this order: the set goes into the document, then the document into its file.
    // Saving first would leave out a change not yet written back.
    mapping->writeBackNow();
    copy->getDocument().saveNow();

    auto fresh = restart (copy->getDocument().getId());
    ASSERT_NE (fresh->getController(), nullptr);
    // F has replaced P instead of joining it, and the check below shows that Fire has lost the
    // key.
    EXPECT_EQ (fresh->getKeyPressesFor (world.deck.play), juce::Array<KeyPress> ({ KeyPress ('F') }));
    EXPECT_EQ (fresh->getKeyPressesFor (world.deck.fire).size(), 0);
    const auto& set = fresh->getKeyboardSet();
    EXPECT_EQ (set.getMappingName (set.makeMapping (world.deck.play), 0), "Play on F");
}

/** An output set that logs what its controller mapping asks of it. */
struct LoggingOutputSet : control::OutputMappingSet
{
    using OutputMappingSet::OutputMappingSet;

    // Just reading, clearing and device events are logged, since their order is what the test
    // compares.
    void process (mapping::ChipPin*) override {}
    bool readXml (const juce::XmlElement&) override { log.add ("read"); return true; }
    void writeXml (juce::XmlElement&) const override {}
    void resolvePending() override {}
    void clear() override { log.add ("clear"); }
    void playDeviceEvent (const juce::String& name) override { log.add (name); }

    juce::StringArray log;
};

/** A device mapping with feedback, of the keyboard's kind so that the keyboard documents fit it. */
struct DeviceMapping : control::ControllerMappingBase
{
    // Takes shared ownership of the output set, so a caller can hand over a newly made one.
    DeviceMapping (control::ControlCenter& centre, LoggingOutputSet* output)
        : ControllerMappingBase (core::Ref<control::EventMappingSet> (new control::KeyboardEventMappingSet (centre)),
                                 core::Ref<control::OutputMappingSet> (output))
    {
    }

    int getKind() const override { return 0; }
};

TEST_F (ControllerMappingTest, TheDeviceHearsStartupOnceItsFeedbackIsReadAndShutdownBeforeItIsCleared)
{
    // The plain pointer is kept to read the log. The device's reference keeps the set alive, also
    // while no controller is attached.
    auto* output = new LoggingOutputSet (world.centre);
    core::Ref<DeviceMapping> device (new DeviceMapping (world.centre, output));

    device->setController (builtIn);
    // The feedback has to be read first, or the set would have nothing to play for Startup.
    EXPECT_EQ (output->log, juce::StringArray ({ "read", "Startup" }));

    device->setController ({});
    // Shutdown comes before the clearing for the same reason: afterwards its feedback would be
    // gone.
    EXPECT_EQ (output->log, juce::StringArray ({ "read", "Startup", "Shutdown", "clear" }));
}

TEST_F (ControllerMappingTest, TheProgramsKeyboardMappingStartsOnTheControllerItKept)
{
    auto custom = factory.createController (0, builtIn->getDocument().getInfo(), &builtIn->getDocument().getMappings());
    // The call returns the new mapping and also enters it in the centre, where the next check
    // finds the same object.
    const auto kept = control::installKeyboardControllerMapping (world.centre, folder, custom->getDocument().getId());
    EXPECT_EQ (world.centre.getControllerMapping (0, 0).get(), kept.get());
    EXPECT_EQ (kept->getController()->getDocument().getId(), custom->getDocument().getId());
    EXPECT_NE (dynamic_cast<juce::KeyListener*> (kept.get()), nullptr) << "the main window adds it as a key listener";

    // Installed a second time with an id that no saved controller has, so it must fall back and
    // still have a controller attached.
    const auto fresh = control::installKeyboardControllerMapping (world.centre, folder, 12345);
    EXPECT_EQ (fresh->getController()->getDocument().getInfo().getProperty (ControllerInfo::model), "PC QWERTY") << "an unknown id: the default";
    // The centre still refers to the installed mapping, which was itself built on that centre, so
    // the link is cut before the world is destroyed.
    world.centre.clearControllerMappings();
}

} // namespace controller_mapping_test
