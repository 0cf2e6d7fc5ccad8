// The computer keyboard presses a pad of a session through the program's default keyboard
// controller: a key of the X server, the built-in "PC QWERTY" document and the session's own pad.
// Here because this test program is the one that links the controller mappings with the engine.
#include "mapping/control/KeyboardControllerSetup.h"
#include "mapping/control/KeyboardPresetRegistry.h"
#include "mapping/mapped/PluginHolder.h"
#include "platform/x11/X11QueuedEvents.h"
#include "tests/engine/session/EngineSessionFixture.h"
#include "tests/engine/session/StateCollector.h"
#include "tests/control/HandMadeAliases.h"
#include "tests/support/MessageLoop.h"

namespace keyboard_pad_test
{

using marlowfen_engine::Pad;

/** Runs a program of the X tools and waits for it. */
bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

class KeyboardPadTest : public session_tests::EngineSessionFixture
{
protected:
    // The program's watch over the X events another call read first, as the program starts it.
    platform::X11QueuedEvents queuedEvents;

    void SetUp() override
    {
        if (! juce::File ("/usr/bin/xdotool").existsAsFile() || ! juce::File ("/usr/bin/setxkbmap").existsAsFile())
            GTEST_SKIP() << "xdotool and setxkbmap are needed";

        ASSERT_TRUE (run ({ "/usr/bin/setxkbmap", "us" }));
        lube::Id ids;
        control::KeyboardPresetRegistry::getInstance()->registerBuiltInPresets ([ids]() mutable { return ++ids; });
        centre.setAliasTranslator (&aliases);
    }

    void TearDown() override
    {
        centre.clearControllerMappings();
        centre.setFirstCommandTarget (nullptr);
        centre.setAliasTranslator (nullptr);
        control::KeyboardPresetRegistry::deleteInstance();
        mapped::PluginHolder::deleteInstance();
    }

    control_test::HandMadeAliases aliases;
};

TEST_F (KeyboardPadTest, TheKeyOfColumnOneRowOnePressesThatPadWhileItIsHeld)
{
    auto& pad = makeSessionWithARampOn (0, 0);
    aliases.addAlias ("fam(PadColumn1)[0x1].State", session_tests::padAddress (pad, Pad::stateCommand));

    const auto mapping = control::installKeyboardControllerMapping (centre, folder, 0);
    ASSERT_EQ (mapping->getController()->getDocument().getInfo().getProperty (control::ControllerInfo::model), "PC QWERTY");

    // A focused window whose keys reach the mapping, as the main window's do.
    juce::Component window;
    window.setWantsKeyboardFocus (true);
    window.setBounds (100, 100, 300, 200);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    window.addKeyListener (mapping.get());
    window.grabKeyboardFocus();
    const juce::String windowId ((juce::pointer_sized_uint) window.getPeer()->getNativeHandle());
    ASSERT_TRUE (run ({ "/usr/bin/xdotool", "windowfocus", "--sync", windowId }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&window] { return window.hasKeyboardFocus (true); }));

    juce::ChildProcess press;
    ASSERT_TRUE (press.start (juce::StringArray { "/usr/bin/xdotool", "keydown", "1" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&pad] { return pad.isPressed(); })) << "held: the pad is pressed";
    ASSERT_TRUE (run ({ "/usr/bin/xdotool", "keyup", "1" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&pad] { return ! pad.isPressed(); })) << "released";
    window.removeKeyListener (mapping.get());
    window.removeFromDesktop();
}

} // namespace keyboard_pad_test
