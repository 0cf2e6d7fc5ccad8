#include "control/StateChangeListener.h"
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/ControllerList.h"
#include "mapping/control/KeyboardControllerList.h"
#include "mapping/learning/ControlLearning.h"
#include "mapping/learning/ControlLearningLayer.h"
#include "mapping/learning/KeyboardLearnableController.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "platform/x11/X11QueuedEvents.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>

namespace control_learning_test
{

using juce::KeyPress;

/** Runs a program of the X tools and waits for it. */
bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

/** A device the MIDI layer would list: plugged or not, counting what learning asks of it. */
struct FakeController : mapping::LearnableController
{
    explicit FakeController (const juce::String& deviceName, bool isOn = true) : name (deviceName), plugged (isOn) {}

    juce::String getDeviceName() const override { return name; }
    bool isPlugged() const override { return plugged; }
    void makeEditable() override { ++madeEditable; }
    void beginLearning (const control::ControlAddress& target, juce::Component&, const juce::String& hint) override
    {
        runs.push_back ({ target, hint });
        learning = true;
    }
    void endLearning() override { learning = false; }
    juce::String describeCapture() const override { return {}; }
    juce::StringArray getConflicts() const override { return {}; }
    void undo() override { ++undone; }

    juce::String name;
    bool plugged;
    bool learning = false;
    int madeEditable = 0, undone = 0;
    std::vector<std::pair<control::ControlAddress, juce::String>> runs;
};

/** Stands for the MIDI set-up: its change pin fires when devices come and go. */
struct SetUpChanges : mapping::Chip
{
    SetUpChanges() { addOutput ("changePin", changed); }
    void process (mapping::ChipPin*) override {}
    mapping::TriggerPin* const changed = new mapping::TriggerPin (this);
};

/** The states the centre publishes, gathered on its delivery thread. */
struct PublishedStates : control::StateChangeListener
{
    void stateChanged (const control::ControlState& state) override
    {
        const std::lock_guard<std::mutex> hold (lock);
        states.push_back (state);
    }

    bool has (const control::ControlAddress& address, const control::ControlValue& value)
    {
        const std::lock_guard<std::mutex> hold (lock);

        for (const auto& state : states)
            if (state.address == address && state.value == value)
                return true;

        return false;
    }

    std::mutex lock;
    std::vector<control::ControlState> states;
};

/** A skin of four cells in a row, each 200 by 100: Play (a holder), Fire (a trigger button), a
    Level cell that may not be learnt, and the way out. */
const char* const skinText = R"(<application><head><style>
      <cell width="200" height="100" xPositionning="left"/>
    </style></head><body>
      <block id="playCell" class="cell" onMouseUpControlAddressOut="fam(Deck)[0x1].Play"/>
      <block id="fireCell" class="cell" onClickControlAddressOut="fam(Deck)[0x1].Fire" mappingHint="Trigger Button"/>
      <block id="levelCell" class="cell" controlAddress="fam(Deck)[0x1].Level" learnable="false"/>
      <block id="commandLearning" class="cell" controlAddress="fam(Deck)[0x1].Count"/>
    </body></application>)";

const juce::String builtInText (R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="2449570334"/>
    <properties Model="Deck Keys" Manufacturer="Generic"/><icon/><mappings><input-mappings>
    <mapping control="fam(Deck)[0x1].Play"><keyboard keys="P"/><preset name="Holder Button"/></mapping>
    <mapping control="fam(Deck)[0x1].Fire"><keyboard keys="F"/><preset name="Trigger Button"/></mapping>
    </input-mappings><output-mappings/></mappings></controller></main>)");

/** The skin in a window of its own at the screen's corner, the keyboard mapping on a built-in
    controller, and control learning over both. */
class ControlLearningTest : public ::testing::Test
{
protected:
    // The program's watch over the X events another call read first, as the program starts it.
    platform::X11QueuedEvents queuedEvents;

    ControlLearningTest()
    {
        factory.initialise (folder);
        world.centre.addListener (&published);
        world.centre.setFirstCommandTarget (learning.get());
        learning->setNextControllable (&world.deck);
        keyboard->setControllerList (list.get());
        list->add (builtIn, false, true, false);
        keyboard->setController (builtIn);

        folder.getChildFile ("skin").createDirectory();
        folder.getChildFile ("skin/application.xml").replaceWithText (skinText);
        window.setBounds (0, 0, 800, 100);
        window.setWantsKeyboardFocus (true);
        window.addToDesktop (0);
        window.setVisible (true);
        manager().initialise (&window);
    }

    ~ControlLearningTest() override
    {
        world.centre.setFirstCommandTarget (&world.deck);
        learning = nullptr;
        world.centre.removeListener (&published);
        window.removeFromDesktop();
        maquillage::LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static maquillage::LayoutManager& manager() { return maquillage::LayoutManager::getInstance(); }

    void loadSkin()
    {
        ASSERT_EQ (manager().loadApplication (&source, true, false, true), maquillage::LayoutManager::loaded);
    }

    core::Ref<mapping::LearnableController> midiDevices (std::initializer_list<FakeController*> devices)
    {
        for (auto* device : devices)
            fakes.emplace_back (device);

        learning->setMidiControllers ([this] { return fakes; });
        return fakes.front();
    }

    juce::String windowId() const { return juce::String ((juce::pointer_sized_uint) window.getPeer()->getNativeHandle()); }

    /** Moves the X pointer to the middle of the skin element, and waits until the toolkit has seen it
        there (xdotool's own wait never ends when the pointer is there already). */
    bool pointAt (const juce::String& id)
    {
        const auto centre = manager().findComponent (id)->getScreenBounds().getCentre();
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        return run ({ "/usr/bin/xdotool", "mousemove", juce::String (centre.x), juce::String (centre.y) })
               && test_support::runMessageLoopUntil ([&] { return mouse.getScreenPosition().roundToInt() == centre; });
    }

    const juce::File folder = test_support::createUniqueTempFolder ("control-learning-");
    mapping_test::KeyboardWorld world;
    PublishedStates published;
    control::ControllerFactory& factory = *control::ControllerFactory::getInstance();
    std::unique_ptr<control::ControllerList> list = std::make_unique<control::ControllerList>();
    core::Ref<control::Controller> builtIn = factory.createBuiltinController (builtInText.toRawUTF8(), builtInText.getNumBytesAsUTF8());
    core::Ref<control::KeyboardControllerMapping> keyboard { new control::KeyboardControllerMapping (world.centre, world.keys) };
    std::vector<core::Ref<mapping::LearnableController>> fakes;
    juce::StringArray offered;
    std::function<void (int)> choose;
    int toldNoDevice = 0;
    mapping::ControlLearning::Prompts prompts {
        [this] (const juce::StringArray& names, std::function<void (int)> chosen) { offered = names; choose = std::move (chosen); },
        [this] { ++toldNoDevice; }
    };
    juce::Component window;
    maquillage::SkinSourceFile source { folder.getChildFile ("skin").getFullPathName(), -1 };
    // The time the layer reads: the toolkit's, unless a test sets its own.
    std::optional<juce::uint32> now;
    core::Ref<mapping::ControlLearning> learning {
        new mapping::ControlLearning (world.centre, manager(), prompts, [this] { return now.value_or (juce::Time::getMillisecondCounter()); })
    };
};

const control::ControlAddress& showAddress()
{
    static const auto address = [] {
        control::ControlAddress a;
        a.parse ("@ctl[0x22][0x1][][0x1]");
        return a;
    }();
    return address;
}

TEST_F (ControlLearningTest, PluggedControllersAreCountedWhenTheSetUpChangesAndTheCompanionNever)
{
    auto* first = new FakeController ("Pad Controller");
    auto* second = new FakeController ("Mixer", false);
    midiDevices ({ first, second, new FakeController ("VESK") });
    EXPECT_EQ (learning->getPluggedControllerCount(), 1);

    // The MIDI set-up's change pin, as the MIDI layer connects it.
    core::Ref<SetUpChanges> setUp (new SetUpChanges());
    setUp->changed->connect (&learning->getChangePin());
    second->plugged = true;
    setUp->changed->fire();
    EXPECT_EQ (learning->getPluggedControllerCount(), 2);

    first->plugged = second->plugged = false;
    setUp->changed->fire();
    EXPECT_EQ (learning->getPluggedControllerCount(), 0);
    setUp->changed->disconnect (&learning->getChangePin());

    control::ControlAddress count;
    ASSERT_TRUE (count.parse ("@ctl[0x22][0x1][][0x2]"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return published.has (count, control::ControlValue::integer (0)); }));
    EXPECT_TRUE (published.has (count, control::ControlValue::integer (2)));

    control::ControlDescription description;
    ASSERT_TRUE (world.centre.describeControl (count, description));
    EXPECT_EQ (description.identifier, "PluggedControllerCount");
    EXPECT_TRUE (description.hidden);
}

TEST_F (ControlLearningTest, SwitchingOnChoosesTheControllerFirst)
{
    loadSkin();

    // Nothing plugged: the performer is told, and nothing else changes.
    learning->setLayerShown (true);
    EXPECT_EQ (toldNoDevice, 1);
    EXPECT_FALSE (learning->isLayerShown());
    EXPECT_FALSE (learning->getLayer().isVisible());

    auto* pads = new FakeController ("Pad Controller");
    auto* mixer = new FakeController ("Mixer");
    midiDevices ({ pads, mixer });

    // Two: a menu of their names; dismissing it leaves everything as it was.
    learning->setLayerShown (true);
    ASSERT_EQ (offered, juce::StringArray ({ "Pad Controller", "Mixer" }));
    choose (-1);
    EXPECT_FALSE (learning->isLayerShown());
    EXPECT_EQ (learning->getSelectedController(), nullptr);

    learning->setLayerShown (true);
    choose (1);
    EXPECT_EQ (learning->getSelectedController(), mixer);
    EXPECT_EQ (mixer->madeEditable, 1) << "its mapping gets a controller that saves what is learnt";
    EXPECT_TRUE (learning->getLayer().isVisible());
    EXPECT_EQ (learning->getLayer().getBounds(), manager().getRootComponent()->getBounds());
    EXPECT_EQ (manager().findComponent ("fireCell")->getBounds(), juce::Rectangle<int> (200, 0, 200, 100)) << "the skin stays where it was";
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return published.has (showAddress(), control::ControlValue::logic (true)); }));

    // Switched off from another thread: posted over, and it ends the run in progress.
    learning->learnTarget ("fam(Deck)[0x1].Play", "Holder Button");
    ASSERT_TRUE (mixer->learning);
    std::thread ([this] { learning->setLayerShown (false); }).join();
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! learning->isLayerShown() && ! mixer->learning; }));
    EXPECT_FALSE (learning->getLayer().isVisible());
}

TEST_F (ControlLearningTest, EachTargetGetsItsOwnRunAndAnEmptyOrUnknownOneEndsIt)
{
    loadSkin();
    auto* pads = new FakeController ("Pad Controller");
    midiDevices ({ pads });
    learning->setLayerShown (true);

    learning->learnTarget ("fam(Deck)[0x1].Play", "Holder Button");
    ASSERT_EQ (pads->runs.size(), 1u);
    EXPECT_EQ (pads->runs[0].first, world.deck.play) << "the skin's alias form";
    EXPECT_EQ (pads->runs[0].second, "Holder Button");
    EXPECT_TRUE (learning->getLayer().isCurrentlyModal());

    // Another target ends the run; its end starts the next one.
    learning->learnTarget (world.deck.fire.toString(), "Trigger Button");
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return pads->runs.size() == 2 && pads->learning; }));
    EXPECT_EQ (pads->runs[1].first, world.deck.fire);

    learning->undo();
    EXPECT_EQ (pads->undone, 1);

    for (const auto* text : { "", "fam(Nothing)[0x1].Here" })
    {
        const auto runs = pads->runs.size();
        learning->learnTarget (text, {});
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! learning->isLearning(); })) << text;
        EXPECT_FALSE (pads->learning);
        EXPECT_EQ (pads->runs.size(), runs) << text;
        learning->learnTarget (world.deck.fire.toString(), {});
        ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return learning->isLearning(); })) << "the same target, after a gap, again";
    }

    // A skin loaded again takes the layer along to its new root.
    manager().reload (true, false, true);
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! learning->isLearning(); }));
    EXPECT_EQ (learning->getLayer().getBounds(), manager().getRootComponent()->getBounds());
    EXPECT_TRUE (learning->getLayer().isVisible());

    // The skin goes before learning does, as when the program's window closes.
    maquillage::LayoutManager::deleteInstance();
    learning = nullptr;
}

/** A pad as a grid lays it out: the block that plays it holds its face, and the face a label that
    shows the pad's count and may not be learnt itself. Beside it a cell that may not be learnt,
    and the switch of the learn mode. */
const char* const padSkinText = R"(<application><head><style>
      <cell width="200" height="100" xPositionning="left"/>
    </style></head><body>
      <block id="pad" class="cell" onLeftMouseDownControlAddressOut="fam(Deck)[0x1].Play" onLeftMouseUpControlAddressOut="fam(Deck)[0x1].Play">
        <block id="face"><block id="name" controlAddressIn="fam(Deck)[0x1].Count" learnable="false"/></block>
      </block>
      <block id="levelCell" class="cell" controlAddress="fam(Deck)[0x1].Level" learnable="false"/>
      <block id="learnSwitch" class="cell" onClickControlAddressOut="@ctl[0x22][0x1][][0x1]" controlAddressIn="@ctl[0x22][0x1][][0x1]"/>
    </body></application>)";

TEST_F (ControlLearningTest, APadsFaceAndLabelsStandForThePadAndTheLearnSwitchIsNeverATarget)
{
    folder.getChildFile ("skin/application.xml").replaceWithText (padSkinText);
    loadSkin();
    const auto& layer = learning->getLayer();
    auto* pad = manager().findComponent ("pad");
    ASSERT_NE (pad, nullptr);

    // What a skin element hosts inside it (a text, a painter) stands for it too.
    juce::Component hosted;
    manager().findComponent ("name")->addAndMakeVisible (hosted);

    for (auto* under : { (juce::Component*) pad, (juce::Component*) manager().findComponent ("face"),
                         (juce::Component*) manager().findComponent ("name"), &hosted })
        EXPECT_EQ (layer.findLearnable (under), pad) << under->getComponentID();

    // With nothing learnable around it, a cell that may not be learnt is found as such: the poll
    // then ends the run.
    auto* level = manager().findComponent ("levelCell");
    EXPECT_EQ (layer.findLearnable (level), level);
    // Learning the switch would bind the next key or note to leaving learning.
    EXPECT_EQ (layer.findLearnable (manager().findComponent ("learnSwitch")), nullptr);
}

TEST_F (ControlLearningTest, ALayerTallerThanWideHasItsGridDownToTheBottom)
{
    auto& layer = learning->getLayer();
    layer.setBounds (0, 0, 100, 400);
    juce::Image picture (juce::Image::ARGB, 100, 400, true);
    juce::Graphics g (picture);
    layer.paintEntireComponent (g, true);

    const int lastLine = (400 / mapping::ControlLearningLayer::gridStep) * mapping::ControlLearningLayer::gridStep;
    EXPECT_NE (picture.getPixelAt (50, lastLine), picture.getPixelAt (50, lastLine + 1)) << "a horizontal line at " << lastLine;
    EXPECT_NE (picture.getPixelAt (50, 105), picture.getPixelAt (50, 21)) << "every fifth line is stronger";
}

/** Pointing with the X pointer and pressing keys through the X server, as the performer does. */
class ControlLearningX11Test : public ControlLearningTest
{
protected:
    void SetUp() override
    {
        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "xdotool is needed";

        world.substitute.reset();   // the keys the X server reports
        loadSkin();
        learning->setKeyboard (new mapping::KeyboardLearnableController (keyboard));
        ASSERT_TRUE (run ({ "/usr/bin/xdotool", "windowfocus", "--sync", windowId() }));
    }

    bool key (const char* name) { return run ({ "/usr/bin/xdotool", "key", name }); }

    juce::Array<KeyPress> keysOf (const control::ControlAddress& address) const { return keyboard->getKeyPressesFor (address); }
};

TEST_F (ControlLearningX11Test, OnlyAControlRestedOnForMoreThanASecondIsLearnt)
{
    auto* pads = new FakeController ("Pad Controller");
    midiDevices ({ pads });
    learning->setKeyboard ({});
    learning->setLayerShown (true);
    auto& layer = learning->getLayer();
    const auto pollAt = [&] (juce::uint32 time) { now = time; layer.poll(); };

    // 0.9 s on Fire, then away to a cell that may not be learnt: nothing is learnt.
    ASSERT_TRUE (pointAt ("fireCell"));
    pollAt (0);
    pollAt (900);
    ASSERT_TRUE (pointAt ("levelCell"));
    pollAt (900);
    pollAt (2500);
    EXPECT_TRUE (pads->runs.empty());

    // 1.5 s on Play: learnt, under the hint its element names.
    ASSERT_TRUE (pointAt ("playCell"));
    pollAt (3000);
    pollAt (4500);
    ASSERT_EQ (pads->runs.size(), 1u);
    EXPECT_EQ (pads->runs[0].first, world.deck.play);
    EXPECT_EQ (pads->runs[0].second, "Holder Button");
}

TEST_F (ControlLearningX11Test, AKeyLearntByPointingIsUndoneLearntAgainAndFoundAfterARestart)
{
    const auto listedBefore = list->size (true);
    learning->setLayerShown (true);
    const auto copy = keyboard->getController();
    ASSERT_NE (copy, builtIn);
    EXPECT_FALSE (copy->isBuiltin()) << "a custom copy is attached before the layer shows";
    EXPECT_EQ (list->size (true), listedBefore + 1);
    ASSERT_TRUE (learning->getLayer().isVisible());

    // Resting on the Play cell for more than a second starts a run for Play.
    ASSERT_TRUE (pointAt ("playCell"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return learning->isLearning(); }, 60000));
    EXPECT_EQ (learning->getLayer().getShownAddresses(), juce::StringArray ({ "fam(Deck)[0x1].Play" }));
    auto* learnt = learning->getSelectedController();

    // F is Fire's: it is taken for Play while the run goes on, and the conflict is shown.
    ASSERT_TRUE (key ("f"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return keysOf (world.deck.play).contains (KeyPress ('F')); }));
    EXPECT_EQ (learnt->describeCapture(), "F");
    EXPECT_EQ (learnt->getConflicts(), juce::StringArray ({ "Fire" }));
    EXPECT_FALSE (keysOf (world.deck.fire).contains (KeyPress ('F')));
    EXPECT_EQ (world.deck.fired, 0) << "F drives only the learnt target meanwhile";

    // Escape takes it back: Fire has F again.
    ASSERT_TRUE (key ("Escape"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return keysOf (world.deck.fire).contains (KeyPress ('F')); }));
    EXPECT_EQ (keysOf (world.deck.play), juce::Array<KeyPress> ({ KeyPress ('P') }));
    EXPECT_TRUE (learnt->describeCapture().isEmpty());

    // G, learnt again, under the element's hint.
    ASSERT_TRUE (key ("g"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return keysOf (world.deck.play).contains (KeyPress ('G')); }));
    const auto& set = keyboard->getKeyboardSet();
    EXPECT_EQ (set.getMappingName (set.makeMapping (world.deck.play), -1), "Holder Button");

    // Resting on the cell that may not be learnt ends the run and keeps G.
    ASSERT_TRUE (pointAt ("levelCell"));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return ! learning->isLearning(); }, 60000));
    EXPECT_TRUE (learning->getLayer().getShownRectangles().isEmpty()) << "nothing shown as a target";
    learning->setLayerShown (false);
    keyboard->writeBackNow();
    copy->getDocument().saveNow();

    // The program started again finds G on the controller it kept.
    control::KeyboardControllerList reloaded;
    core::Ref<control::KeyboardControllerMapping> fresh (new control::KeyboardControllerMapping (world.centre, world.keys));
    fresh->setController (reloaded.findById (copy->getDocument().getId()));
    ASSERT_NE (fresh->getController(), nullptr);
    EXPECT_EQ (fresh->getKeyPressesFor (world.deck.play), juce::Array<KeyPress> ({ KeyPress ('P'), KeyPress ('G') }));
    EXPECT_EQ (fresh->getKeyPressesFor (world.deck.fire), juce::Array<KeyPress> ({ KeyPress ('F') }));
}

} // namespace control_learning_test
