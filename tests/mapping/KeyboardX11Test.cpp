#include "mapping/control/BuiltInControllers.h"
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "tests/mapping/KeyWindow.h"
#include "tests/mapping/KeyboardDeck.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace keyboard_x11_test
{

using mapping_test::KeyWindow;
using mapping_test::runXTool;

/** The default keyboard controller over a deck whose Play control stands for the pads that the
    layout's pad keys start; the X server's keyboard layout is set for the test and restored after. */
struct Layout
{
    const char* name;
    const char* model;
    const char* firstPad;    // the keysyms of column 1 and column 2, row 1
    const char* secondPad;
};

class KeyboardX11Test : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        if (! mapping_test::haveXKeyboardTools())
            GTEST_SKIP() << "xdotool and setxkbmap are needed";

        for (const auto* pad : { "fam(PadColumn1)[0x1].State", "fam(PadColumn2)[0x1].State", "fam(PadColumn8)[0x4].State" })
            world.aliases.addAlias (pad, world.deck.play);

        world.aliases.addAlias ("fam(BeatClock)[0x1].StartStop", world.deck.play);
        world.substitute.reset();   // the keys the X server reports
    }

    void TearDown() override { runXTool ({ "/usr/bin/setxkbmap", "us" }); }

    mapping_test::KeyboardWorld world;
};

TEST_P (KeyboardX11Test, APadKeyStartsThePadWhileItIsHeld)
{
    const auto layout = GetParam();
    ASSERT_TRUE (runXTool ({ "/usr/bin/setxkbmap", layout.name }));

    core::Ref<control::KeyboardControllerMapping> mapping (new control::KeyboardControllerMapping (world.centre));
    const auto* text = control::findBuiltInController (layout.model);
    ASSERT_NE (text, nullptr);
    mapping->setController (control::ControllerFactory::getInstance()->createBuiltinController (
        reinterpret_cast<const char*> (text->bytes), (size_t) text->size));

    KeyWindow window;
    window.addKeyListener (&mapping->getEventPool());
    ASSERT_TRUE (window.takeFocus());

    // The key of column 1, row 1 ("1" on the one layout, "&" on the other), held, then released.
    std::vector<bool> seen;
    const auto watch = [&] { if (seen.empty() || seen.back() != world.deck.playing) seen.push_back (world.deck.playing); };
    juce::ChildProcess press;
    ASSERT_TRUE (press.start (juce::StringArray { "/usr/bin/xdotool", "keydown", layout.firstPad }));
    // A loaded machine under a sanitizer can take seconds to bring the key through the X server.
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { watch(); return world.deck.playing; }, 30000));
    ASSERT_TRUE (runXTool ({ "/usr/bin/xdotool", "keyup", layout.firstPad }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { watch(); return ! world.deck.playing; }, 30000));
    EXPECT_EQ (seen, (std::vector<bool> { false, true, false }));

    // A second pad key (a character given by its code on the French layout) and the space bar.
    ASSERT_TRUE (runXTool ({ "/usr/bin/xdotool", "key", "--delay", "50", layout.secondPad, "space" }));
    ASSERT_TRUE (test_support::runMessageLoopUntil ([&] { return world.deck.playChanges >= 5 && world.deck.playing; }, 30000))
        << "the pad held and released, then the space bar toggling";
    window.removeKeyListener (&mapping->getEventPool());
}

INSTANTIATE_TEST_SUITE_P (Layouts, KeyboardX11Test,
                          ::testing::Values (Layout { "us", "PC QWERTY", "1", "2" }, Layout { "fr", "PC AZERTY", "ampersand", "eacute" }),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace keyboard_x11_test
