#include "platform/x11/X11ChildWindow.h"
#include "tests/support/X11Probe.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace x11_child_window_test
{

/** Child windows go under a JUCE peer's window, on JUCE's connection, as in the program. */
class X11ChildWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (probe.isOpen());
        top.setBounds (30, 40, 300, 200);
        top.addToDesktop (0);
        top.setVisible (true);
        parentId = (platform::X11ChildWindow::WindowId) (juce::pointer_sized_uint) top.getPeer()->getNativeHandle();
    }

    test_support::X11Probe probe;
    juce::Component top;
    platform::X11ChildWindow::WindowId parentId = 0;
};

TEST_F (X11ChildWindowTest, StartsUnmappedAtTheParentsOriginAndFollowsBoundsAndMapping)
{
    platform::X11ChildWindow child (parentId);
    ASSERT_NE (child.getId(), 0u);

    auto state = probe.getState (child.getId());
    EXPECT_EQ (state.parent, parentId);
    EXPECT_FALSE (state.mapped);
    EXPECT_EQ (state.x, 0);
    EXPECT_EQ (state.y, 0);

    ASSERT_TRUE (child.setBounds (10, 20, 101, 51));
    ASSERT_TRUE (child.setMapped (true));
    state = probe.getState (child.getId());
    EXPECT_TRUE (state.mapped);
    EXPECT_EQ (state.x, 10);
    EXPECT_EQ (state.y, 20);
    EXPECT_EQ (state.width, 101);
    EXPECT_EQ (state.height, 51);

    // X has no empty windows: an empty request would otherwise be a fatal BadValue.
    ASSERT_TRUE (child.setBounds (5, 6, 0, -3));
    state = probe.getState (child.getId());
    EXPECT_EQ (state.width, 1);
    EXPECT_EQ (state.height, 1);

    ASSERT_TRUE (child.setMapped (false));
    EXPECT_FALSE (probe.getState (child.getId()).mapped);
}

TEST_F (X11ChildWindowTest, DetachesToTheRootAndComesBack)
{
    platform::X11ChildWindow child (parentId);
    ASSERT_TRUE (child.setBounds (10, 20, 50, 40));

    ASSERT_TRUE (child.reparent (0, 0, 0));
    EXPECT_EQ (probe.getState (child.getId()).parent, probe.getRootWindow());

    ASSERT_TRUE (child.reparent (parentId, 7, 8));
    auto state = probe.getState (child.getId());
    EXPECT_EQ (state.parent, parentId);
    EXPECT_EQ (state.x, 7);
    EXPECT_EQ (state.y, 8);

    // Bounds equal to those before the re-parenting must still reach the server.
    ASSERT_TRUE (child.setBounds (10, 20, 50, 40));
    state = probe.getState (child.getId());
    EXPECT_EQ (state.x, 10);
    EXPECT_EQ (state.y, 20);
}

TEST_F (X11ChildWindowTest, AWindowDestroyedWithItsParentFailsQuietly)
{
    platform::X11ChildWindow child (parentId);
    ASSERT_NE (child.getId(), 0u);

    top.removeFromDesktop();   // the server destroys the child with the peer's window

    EXPECT_FALSE (child.setBounds (1, 2, 3, 4));
    EXPECT_EQ (child.getId(), 0u);
    EXPECT_FALSE (child.setMapped (true));
    EXPECT_FALSE (child.reparent (0, 0, 0));
}   // and the destructor does not destroy it again

TEST_F (X11ChildWindowTest, RefusedParentsGiveNoWindow)
{
    EXPECT_EQ (platform::X11ChildWindow (0).getId(), 0u);

    const auto goneId = parentId;
    top.removeFromDesktop();
    EXPECT_EQ (platform::X11ChildWindow (goneId).getId(), 0u);
}

TEST_F (X11ChildWindowTest, ReparentingUnderAMissingParentKeepsTheWindow)
{
    auto doomed = std::make_unique<platform::X11ChildWindow> (parentId);
    const auto goneId = doomed->getId();
    doomed.reset();

    platform::X11ChildWindow child (parentId);
    EXPECT_FALSE (child.reparent (goneId, 0, 0));
    ASSERT_NE (child.getId(), 0u);
    EXPECT_EQ (probe.getState (child.getId()).parent, parentId);
}

} // namespace x11_child_window_test
