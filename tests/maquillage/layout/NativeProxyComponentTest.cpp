/*
 * Checks the desktop window that carries the children of an element whose widget is a native
 * window. The first fixture builds such an element by hand inside a window on the desktop, adds
 * children that report their death, and compares the proxy with its owner after moves, hides,
 * drops and deletions. The second loads a skin through the layout manager, once with an ordinary
 * element and once with a native one, and expects the same layout from both. Both fixtures use the
 * layout manager singleton and delete it in their destructors, so no test starts with the state of
 * the one before.
 */
#include "maquillage/layout/LayoutComponentWindow.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/NativeProxyComponent.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>

using namespace maquillage;

namespace NativeProxyComponentTest
{

/** Stands in for a widget that is a native window (a video output, a browser): the layout cannot
    paint over it, so its children are carried by a native proxy. */
class NativeWidget : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    // Once the plugin for this class is registered with the component factory, a skin element with
    // this tag is made with a NativeWidget.
    juce::String getTagName() const override { return "native"; }
    // The answer that earns an element a proxy: a plain juce::Component in the same place gets
    // none.
    bool needsNativeProxy() const override { return true; }
    bool interceptsMouseClicks() const override { return true; }
};

/** An element without widget that tells when it dies. */
struct WatchedChild : LayoutComponent
{
    // The flag is kept by reference and written in the destructor, so it has to outlive the child.
    explicit WatchedChild (bool& flag) : LayoutComponent (nullptr, &style, nullptr, true), deleted (flag) {}
    ~WatchedChild() override { deleted = true; }

    // Static because its address goes to the base constructor, which runs before any member of
    // this struct exists; a plain member would also die before the base that points to it.
    static inline const LayoutComponentStyle style;
    bool& deleted;
};

/** Answers every handler "true" and keeps the calls. */
struct YesRunner : ScriptRunner
{
    // Keeps one line per call, made of handler, arguments as single-line JSON and label, so a test
    // can compare the whole exchange as text. The "true" it returns is what makes the owner accept
    // a drag.
    juce::String callHandler (const juce::String& handler, const juce::var& arguments, const juce::String& label, bool) override
    {
        calls.add (handler + " " + juce::JSON::toString (arguments, true) + " " + label);
        return "true";
    }

    void runScriptAsync (const juce::String&, const juce::String&) override {}
    juce::StringArray calls;
};

// The widget may be null, and then only the element gets the name. The style is static because the
// element is handed its address and lives on after this function returns.
std::unique_ptr<LayoutComponent> makeOwner (juce::Component* widget, const juce::String& id)
{
    static const LayoutComponentStyle style;

    if (widget != nullptr)
        widget->setName (id);

    auto owner = std::make_unique<LayoutComponent> (widget, &style, nullptr, true);
    owner->setName (id);
    return owner;
}

// Juce lists desktop components from back to front, so a higher index is nearer the viewer. A
// component that is not on the desktop gives -1 and so never counts as being in front of one that
// is.
int desktopIndexOf (juce::Component* component)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i) == component)
            return i;

    return -1;
}

/** A window on the desktop holding an element whose widget is native. */
class NativeProxy : public ::testing::Test
{
protected:
    NativeProxy()
    {
        // Window and owner both have an offset, so window coordinates cannot pass for screen
        // coordinates: the owner's corner is at 30 + 20, 40 + 10, that is (50, 50) on the screen.
        window.setBounds (30, 40, 400, 300);
        window.addToDesktop (0);
        window.setVisible (true);
        owner = makeOwner (new NativeWidget(), "video");
        owner->setBounds (20, 10, 200, 100);
        window.addAndMakeVisible (*owner);
    }

    ~NativeProxy() override
    {
        // The destructor's body runs before the members go, so the owner dies here while the
        // layout manager and the window it sits in still exist.
        owner.reset();
        LayoutManager::deleteInstance();
    }

    // Dereferences without a check: usable only while the owner exists and has a native widget.
    LayoutComponent::NativeProxyComponent& proxy() { return *owner->getNativeProxy(); }

    /** Adds a child element, as the layout manager does; deleted[i] tells when the i-th died. */
    LayoutComponent* addChild (const juce::String& id)
    {
        // Each child takes the next flag, so a test can add four at most. The raw pointer is
        // handed to the owner, and no test deletes a child itself.
        auto* child = new WatchedChild (deleted[(size_t) numChildren++]);
        child->setName (id);
        owner->addChildComponent (child);
        return child;
    }

    // Declared ahead of the owner because dying children still write here.
    std::array<bool, 4> deleted {};
    int numChildren = 0;
    juce::Component window;
    std::unique_ptr<LayoutComponent> owner;
};

TEST_F (NativeProxy, OnlyANativeWidgetGetsOneNamedAfterTheElement)
{
    struct Row { juce::Component* widget; bool hasProxy; };
    const Row rows[] = { { nullptr, false }, { new juce::Component(), false }, { new NativeWidget(), true } };

    // The element is a temporary that lives until the end of the statement, so its proxy is looked
    // up before it dies and each row gets an element of its own.
    for (const auto& row : rows)
        EXPECT_EQ (makeOwner (row.widget, "element")->getNativeProxy() != nullptr, row.hasProxy);

    EXPECT_EQ (proxy().getName(), "video-NativeProxyComponent");
    EXPECT_EQ (proxy().getComponentID(), "video-NativeProxyComponent");
    EXPECT_FALSE (proxy().isAttached()) << "attached only when a child has to move in";
    EXPECT_FALSE (proxy().isOnDesktop());
    EXPECT_EQ (proxy().getDesktopStyleFlags(), 0);
}

TEST_F (NativeProxy, TheFirstChildAttachesItOverTheOwnerAndChildrenKeepTheirOrder)
{
    // Only the first child makes the proxy attach itself; the other two join a window that is
    // already there, which is where their order could go wrong.
    auto* first = addChild ("first");
    auto* second = addChild ("second");
    auto* third = addChild ("third");

    ASSERT_TRUE (proxy().isAttached());
    EXPECT_TRUE (proxy().isOnDesktop());
    EXPECT_TRUE (proxy().isVisible());
    EXPECT_EQ (proxy().getDesktopStyleFlags(), LayoutComponent::NativeProxyComponent::windowFlags);
    // Masked first, so the peer may have other flags as well, but all three bits of 1024 + 4 + 2
    // must be set.
    EXPECT_EQ (proxy().getPeer()->getStyleFlags() & 1030, 1030) << "temporary, and clicks and keys go through";
    EXPECT_EQ (proxy().getScreenBounds(), owner->getScreenBounds());
    EXPECT_GT (desktopIndexOf (&proxy()), desktopIndexOf (&window)) << "in front of the owner's window";

    EXPECT_EQ (owner->getNumChildComponents(), 1) << "only the widget stays";
    const juce::Array<juce::Component*> carried { first, second, third };
    EXPECT_EQ (proxy().getChildren(), carried);
    // The layout's own numbering hides where a child really sits: the widget, still in the owner,
    // is 0 and the three carried children are 1 to 3, which makes 4. Hence the i + 1 below.
    EXPECT_EQ (owner->getNumLayoutChildren(), 4);
    EXPECT_EQ (owner->getLayoutChild (0), owner->getHostedComponent());

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (owner->getLayoutChild (i + 1), carried[i]);

    // One past the last index gives null instead of failing.
    EXPECT_EQ (owner->getLayoutChild (4), nullptr);
}

TEST_F (NativeProxy, FollowsTheOwnerAndItsWindow)
{
    addChild ("caption");

    struct Step { const char* name; std::function<void()> change; bool visible; };
    // The steps run in this order on one owner, each starting from what the last one left, so
    // every hide is followed by its show. After "window moved", for example, the owner is at 100 +
    // 50, 90 + 60, or (150, 150), still with the size of 120 x 80 set a step earlier.
    const Step steps[] = {
        { "owner moved", [this] { owner->setTopLeftPosition (50, 60); }, true },
        { "owner resized", [this] { owner->setSize (120, 80); }, true },
        { "window moved", [this] { window.setTopLeftPosition (100, 90); }, true },
        { "owner hidden", [this] { owner->setVisible (false); }, false },
        { "owner shown", [this] { owner->setVisible (true); }, true },
        { "window hidden", [this] { window.setVisible (false); }, false },
        { "window shown", [this] { window.setVisible (true); }, true },
        { "owner moved into another element", [this] {
              // Between these two calls the owner has no parent at all, and the proxy has to find
              // its window again after the second.
              window.removeChildComponent (owner.get());
              window.addAndMakeVisible (*owner); }, true },
    };

    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ (proxy().isVisible(), step.visible) << step.name;

        // Where a hidden proxy lies is left open; its bounds count again once it shows.
        if (step.visible)
        {
            EXPECT_EQ (proxy().getScreenBounds(), owner->getScreenBounds()) << step.name;
        }
    }

    // The owner's window comes to the front: the proxy follows it there.
    window.toFront (false);
    // The raise may arrive later through the message loop and not within toFront, so the order is
    // polled for.
    EXPECT_TRUE (test_support::runMessageLoopUntil ([this] { return desktopIndexOf (&proxy()) > desktopIndexOf (&window); }, 30000));
}

TEST_F (NativeProxy, TakesTheOpacityOfTheFirstCarriedChildsWidget)
{
    // WatchedChild has no widget, so this child is made with one. Its opacity is set before it is
    // added, and adding it must be enough to pass the value on.
    auto* child = new LayoutComponent (new juce::Component(), &WatchedChild::style, nullptr, true);
    child->getHostedComponent()->setAlpha (0.5f);
    owner->addChildComponent (child);
    // Juce keeps a component's opacity in 8 bits, so 0.5 comes back about 0.002 off and an exact
    // comparison would fail.
    EXPECT_NEAR (proxy().getAlpha(), 0.5f, 0.01f);

    // Told again when the owner's widget changes bounds, as long as the owner shows.
    child->getHostedComponent()->setAlpha (0.25f);
    // The size has to be a new one, since juce reports no resize for an unchanged size.
    owner->setSize (150, 90);
    EXPECT_NEAR (proxy().getAlpha(), 0.25f, 0.01f);

    window.setVisible (false);
    child->getHostedComponent()->setAlpha (1.0f);
    // With the window hidden the owner no longer shows, so this resize must not fetch the new 1.0
    // and the proxy stays at 0.25.
    owner->setSize (160, 90);
    EXPECT_NEAR (proxy().getAlpha(), 0.25f, 0.01f);
}

TEST_F (NativeProxy, DragsAndDropsOnTheProxyAreTheOwners)
{
    YesRunner runner;
    LayoutManager::getInstance().setScriptRunner (&runner);
    // The handlers are set on the owner alone, while every drag call below goes to the proxy.
    owner->isInterestedInDrop = "accepts";
    owner->onFileDropped = "takeFiles";
    addChild ("caption");

    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails details { "pad 4", &source, { 1, 1 } };
    EXPECT_TRUE (proxy().isInterestedInDragSource (details));
    // Entering creates the highlight window; leaving hides it but keeps it, which is why it can
    // still be asked for after the exit.
    proxy().itemDragEnter (details);
    ASSERT_NE (owner->getDragOverlayWindow(), nullptr) << "a native widget is highlighted from a window above it";
    proxy().itemDragExit (details);
    EXPECT_FALSE (owner->getDragOverlayWindow()->isVisible());

    proxy().filesDropped ({ "/a b.wav" }, 2, 2);
    // Comparing the whole list also shows that entering and leaving call no handler. The drag's
    // description is the only argument, and the dropped files arrive as one array argument, hence
    // the double brackets; the drop position is not passed on.
    EXPECT_EQ (runner.calls.joinIntoString ("\n"),
               "accepts [\"pad 4\"] isInterestedInDragSource\ntakeFiles [[\"/a b.wav\"]] filesDropped");
}

TEST_F (NativeProxy, DiesWithItsOwnerAndTheChildrenItCarries)
{
    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    addChild ("first");
    addChild ("second");
    // Two children, but one more window: they share the proxy.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);

    // Deleted with its raise still pending.
    owner.reset();
    EXPECT_TRUE (deleted[0] && deleted[1]);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    // Delivers what was queued before the owner died; a raise that still used the proxy would
    // touch a deleted component.
    EXPECT_TRUE (test_support::runPostedMessages());
}

TEST_F (NativeProxy, OutlivesTheWindowsItWatches)
{
    addChild ("caption");

    {
        juce::Component parentWindow;
        parentWindow.addToDesktop (0);
        // Adding the owner here takes it out of the fixture's window, so the proxy now watches a
        // window that dies at the end of this block.
        parentWindow.addAndMakeVisible (*owner);
        parentWindow.setVisible (true);
    }

    // The window died with the owner inside: the owner is a top-level component now.
    EXPECT_EQ (owner->getParentComponent(), nullptr);
    // Moves and hides the owner while it has no window, when anything the proxy still held of the
    // dead one would be used.
    owner->setTopLeftPosition (5, 5);
    owner->setVisible (false);
    EXPECT_FALSE (proxy().isVisible());
    window.addAndMakeVisible (*owner);
    owner->setVisible (true);
    EXPECT_TRUE (proxy().isVisible());
    EXPECT_EQ (proxy().getScreenBounds(), owner->getScreenBounds());
    EXPECT_FALSE (deleted[0]);
}

//==============================================================================================

/** A skin whose "video" element is made with the tag given. */
juce::String skinWithVideoAs (const juce::String& tag)
{
    // The tag goes into the opening and the closing line alike, so the two skins differ in nothing
    // else. The "narrow" class is given to no element here: the test adds it later to see a
    // carried child laid out again.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<application>
  <head>
    <style>
      <screen width="300" height="200" xPositionning="left" yPositionning="top"/>
      <caption width="50%" height="20" xPositionning="left" yPositionning="bottom"/>
      <narrow width="60"/>
    </style>
  </head>
  <body>
    <)" + tag + R"( id="video" class="screen">
      <block id="caption" class="caption"/>
      <block id="logo" class="caption"/>
    </)" + tag + R"(>
  </body>
</application>
)";
}

/** Loads the skin, its video element made by the tag given. */
class NativeProxySkin : public ::testing::Test
{
protected:
    NativeProxySkin()
    {
        window.setSize (640, 480);
        manager().initialise (&window);
        // Has to come before a skin with the "native" tag is loaded, since the factory learns the
        // tag from this plugin.
        manager().getComponentFactory().addPlugin (std::make_unique<ComponentPluginImplementation<NativeWidget>>());
    }

    ~NativeProxySkin() override
    {
        // The manager was given pointers to the window and the source, so it goes before those
        // members do.
        LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    void load (const juce::String& tag)
    {
        folder.getChildFile ("application.xml").replaceWithText (skinWithVideoAs (tag));
        ASSERT_EQ (manager().loadApplication (&source, true, true, true), LayoutManager::loaded);
    }

    // Declared before the source, which is built from its path; members are initialised in this
    // order.
    juce::File folder = test_support::createUniqueTempFolder ("native-proxy-");
    SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component window;
};

TEST_F (NativeProxySkin, CarriedChildrenAreLaidOutRegisteredAndRemovedAsTheElementsOwn)
{
    load ("block");
    // Holds copies of the bounds, because the second load replaces the components they were read
    // from.
    std::map<juce::String, juce::Rectangle<int>> plainBounds;

    for (const auto* id : { "caption", "logo" })
        plainBounds[id] = manager().findComponent (id)->getBounds();

    load ("native");
    auto* video = manager().findComponent ("video");
    ASSERT_NE (video, nullptr);
    ASSERT_NE (video->getNativeProxy(), nullptr);

    for (const auto* id : { "caption", "logo" })
    {
        auto* carried = manager().findComponent (id);
        ASSERT_NE (carried, nullptr) << id;
        // The parent differs from the plain case but the bounds do not: the proxy covers the owner
        // exactly, so a position within one is the same position within the other.
        EXPECT_EQ (carried->getParentComponent(), video->getNativeProxy()) << id;
        EXPECT_EQ (carried->getBounds(), plainBounds[id]) << id << " is placed as over an ordinary widget";
    }

    // A class change lays the carried child out again from the element.
    manager().addClass ("logo", "narrow", true, false);
    EXPECT_EQ (manager().findComponent ("logo")->getWidth(), 60);

    manager().removeChild ("caption", 0);
    EXPECT_EQ (manager().findComponent ("caption"), nullptr);
    // Of the two carried children only the logo is left, so the removal reached into the proxy.
    EXPECT_EQ (video->getNativeProxy()->getNumChildComponents(), 1);

    // Names the element, not its proxy, as the place for the new child, which must still end up in
    // the proxy.
    manager().appendChild ("video", R"(<block id="badge" class="caption"/>)");
    ASSERT_NE (manager().findComponent ("badge"), nullptr);
    EXPECT_EQ (manager().findComponent ("badge")->getParentComponent(), video->getNativeProxy());
}

} // namespace NativeProxyComponentTest
