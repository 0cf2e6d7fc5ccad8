/*
 * Calls LayoutComponent setters from a second thread and checks that they take effect once the
 * message thread handles what was posted. The fixture lays out one child, hosting a
 * colour-recording widget, inside a 400 x 300 parent through the LayoutManager singleton. A
 * typical test sets values in fromScriptThread, checks that bounds, style or widget are still
 * untouched, then calls runPostedMessages and checks the result. The test body itself runs on the
 * message thread, so nothing posted is handled until it asks for that.
 */
#include "maquillage/layout/LayoutManager.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace maquillage;

namespace AnyThreadSettersTest
{

/** A widget that keeps the colours it was told. */
class ColourWidget : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    juce::String getTagName() const override { return "colours"; }
    // This and the setters below append a label and the colour text, so a test can check both the
    // values and the order in which they arrived.
    void setBackgroundColour (juce::String colour) override { told.add ("background " + colour); }
    void setBackgroundColourActive (juce::String colour) override { told.add ("background-active " + colour); }
    void setBackgroundOverlayColour (juce::String colour) override { told.add ("overlay " + colour); }
    void setBackgroundOverlayColourActive (juce::String colour) override { told.add ("overlay-active " + colour); }
    void setBorderColour (juce::String colour) override { told.add ("border " + colour); }
    void setBorderColourOver (juce::String colour) override { told.add ("border-over " + colour); }

    juce::StringArray told;
};

/** A style value as a script hands it over: read from its text, and set. */
template <typename Property>
Property styleValue (const juce::String& text)
{
    // The text has to be one that Property can be read from, as a failed read is not handled here.
    return readStyleValue<Property> (text).value();
}

struct StyleCounter : LayoutComponent::Listener
{
    void styleChanged (LayoutComponent*) override { ++changes; }
    // Counts notifications, not differing values, so a test can see whether several setters were
    // merged into one.
    int changes = 0;
};

/** A parent 400 x 300 with one child laid out by the layout manager. */
class AnyThreadSetters : public ::testing::Test
{
protected:
    AnyThreadSetters()
    {
        LayoutComponentStyle parentStyle;
        parent = std::make_unique<LayoutComponent> (nullptr, &parentStyle, nullptr, true);
        parent->setBounds (0, 0, 400, 300);
        // The parent is not laid out by anything here, so its displayed size is written by hand.
        // Percentages of the child are taken from it: 50% of the height is 150.
        parent->displayedStyle.width.setValue (400);
        parent->displayedStyle.height.setValue (300);

        LayoutComponentStyle childStyle;
        childStyle.setProperty ("width", "100");
        childStyle.setProperty ("height", "50");
        child = new LayoutComponent (new ColourWidget(), &childStyle, nullptr, true);
        parent->addAndMakeVisible (child);
        // A first pass gives the child its 100 x 50 bounds, the starting point for the
        // expectations in the tests.
        manager().layoutChildren (0, parent.get(), true, false, true);
    }

    ~AnyThreadSetters() override
    {
        // The components go before the manager that laid them out. Deleting the singleton lets the
        // next test start without state from this one. If a test has already reset the parent, the
        // first line does nothing.
        parent.reset();
        LayoutManager::deleteInstance();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    /** Runs the call on a thread of its own, as a script engine would. */
    template <typename Call>
    static void fromScriptThread (Call&& call)
    {
        std::thread script (std::forward<Call> (call));
        // Joining before returning means that all messages of the call are queued, and that the
        // calling message thread has had no chance to handle one. The checks for "nothing changed
        // yet" depend on this.
        script.join();
    }

    // Valid while the child lives and hosts the ColourWidget made in the constructor.
    ColourWidget& widget() const { return *dynamic_cast<ColourWidget*> (child->getHostedComponent()); }

    std::unique_ptr<LayoutComponent> parent;
    // A plain pointer into the parent's tree, not to be used once the parent has been reset.
    LayoutComponent* child = nullptr;
};

TEST_F (AnyThreadSetters, ValuesFromOtherThreadsAreStoredAndAppliedOnTheMessageThread)
{
    struct Row
    {
        const char* name;
        std::function<void (LayoutComponent&)> set;
        juce::Rectangle<int> bounds;
    };

    // The rows build on each other, so their order matters. A margin moves the edge and shrinks
    // the size: left 10 gives x 10 and width 100 - 10 = 90. An x of 30 then lands at 30 + 10 = 40.
    // Limits hold for the final position, margin included, so min-x 60 gives 60 and max-y 10 gives
    // 10. Percentages lose the margin too: 50% of 300 less 5 is 145, and 50% of 400 less 10 is
    // 190.
    const Row rows[] = {
        { "margin-left", [] (LayoutComponent& c) { c.setMarginLeft (styleValue<LayoutInt> (juce::String (10))); }, { 10, 0, 90, 50 } },
        { "margin-top", [] (LayoutComponent& c) { c.setMarginTop (styleValue<LayoutInt> (juce::String (5))); }, { 10, 5, 90, 45 } },
        { "x", [] (LayoutComponent& c) { c.setX (LayoutPosition ("30"), false); }, { 40, 5, 90, 45 } },
        { "y", [] (LayoutComponent& c) { c.setY (LayoutPosition ("20"), false); }, { 40, 25, 90, 45 } },
        { "min-x", [] (LayoutComponent& c) { c.setMinX (LayoutPosition ("60")); }, { 60, 25, 90, 45 } },
        { "max-y", [] (LayoutComponent& c) { c.setMaxY (LayoutPosition ("10")); }, { 60, 10, 90, 45 } },
        { "height", [] (LayoutComponent& c) { c.setHeight (LayoutPosition ("50%"), false); }, { 60, 10, 90, 145 } },
        { "width", [] (LayoutComponent& c) { c.setWidth (LayoutPosition ("50%"), false); }, { 60, 10, 190, 145 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Bounds and style are copied after the previous row was handled, so the comparison below
        // covers this row's call alone.
        const auto before = child->getBounds();
        const auto styleBefore = child->describedStyle;
        fromScriptThread ([this, &row] { row.set (*child); });

        EXPECT_EQ (child->getBounds(), before) << "nothing changes before the message thread runs";
        EXPECT_FALSE (child->describedStyle.differsFrom (styleBefore));

        ASSERT_TRUE (test_support::runPostedMessages());
        EXPECT_EQ (child->getBounds(), row.bounds);
    }
}

TEST_F (AnyThreadSetters, LimitsWaitForTheNextPassAndSizesCanApplyAtOnce)
{
    fromScriptThread ([this] { child->setMaxWidth (LayoutPosition ("40")); });
    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_TRUE (child->describedStyle.maxWidth.isSet());
    // Unlike min-x in the table above, which moves the child as soon as its message is handled, a
    // maximum width is merely stored until a layout pass reads it.
    EXPECT_EQ (child->getWidth(), 100) << "a limit alone moves nothing";

    manager().layoutChildren (1, parent.get(), true, false, true);
    EXPECT_EQ (child->getWidth(), 40);

    // With the flag the size applies at once, even beyond the limit the next pass would impose.
    child->setWidth (LayoutPosition ("250"), true);
    EXPECT_EQ (child->getWidth(), 250);
}

TEST_F (AnyThreadSetters, ColoursReachTheWidgetOnlyOnTheMessageThread)
{
    // The counter lives on the stack and the child outlives it, so it has to be removed again
    // before the test ends.
    StyleCounter counter;
    child->addListener (&counter);

    fromScriptThread ([this]
    {
        child->setBackgroundColour (styleValue<LayoutColor> ("ff102030"));
        child->setBackgroundColourActive (styleValue<LayoutColor> ("ff000001"));
        child->setBackgroundOverlayColour (styleValue<LayoutColor> ("80000002"));
        child->setBackgroundOverlayColourActive (styleValue<LayoutColor> ("80000003"));
        child->setBorderColour (styleValue<LayoutColor> ("ff000004"));
        child->setBorderColourOver (styleValue<LayoutColor> ("ff000005"));
    });

    EXPECT_TRUE (widget().told.isEmpty());
    EXPECT_FALSE (child->describedStyle.backgroundColor.isSet()) << "the style still holds the old colour";

    ASSERT_TRUE (test_support::runPostedMessages());
    // Colours reach the widget as eight hex digits with alpha first, in the order the setters were
    // called.
    EXPECT_EQ (widget().told, juce::StringArray ({ "background ff102030", "background-active ff000001", "overlay 80000002",
                                                   "overlay-active 80000003", "border ff000004", "border-over ff000005" }));
    EXPECT_EQ (child->describedStyle.backgroundColor.getValue(), juce::Colour (0xff102030));
    // Six setters give six notifications: messages of different kinds are not merged.
    EXPECT_EQ (counter.changes, 6);
    child->removeListener (&counter);
}

TEST_F (AnyThreadSetters, TheLastValueWinsAndUnknownKindsDoNothing)
{
    fromScriptThread ([this]
    {
        // 101 values are posted to one property. Handled in order they end at 100; any reordering
        // could leave an older value behind.
        for (int i = 0; i <= 100; ++i)
            child->setPaddingLeft (styleValue<LayoutInt> (juce::String (i)));

        // Both messages carry a null pointer in place of a value, so handling them must neither
        // read through it nor mark a property as set.
        vice::MessageListener::postMessage (child, new vice::MessageListener::Message (31, 0, 0, nullptr));
        vice::MessageListener::postMessage (child, new vice::MessageListener::Message (7, 0, 0, nullptr));
    });

    ASSERT_TRUE (test_support::runPostedMessages());
    EXPECT_EQ (child->describedStyle.paddingLeft.getValue(), 100);
    EXPECT_FALSE (child->describedStyle.marginLeft.isSet()) << "a setter kind without its value is ignored";
}

TEST_F (AnyThreadSetters, ValuesForAComponentThatDiedAreDropped)
{
    // A careless script thread keeps setting while the message thread deletes the component.
    std::thread script ([this]
    {
        for (int i = 0; i < 200; ++i)
        {
            child->setMarginRight (styleValue<LayoutInt> (juce::String (i)));
            child->setBackgroundImage (styleValue<LayoutString> ("image" + juce::String (i) + ".png"));
            child->setOnDesktop (0, false);
            child->grabKeyboardFocusAsync();
        }
    });

    // All 800 calls are made by now. What outlives the component is their queued messages, which
    // still name it as the receiver.
    script.join();
    parent.reset();
    // Clears the pointer that now dangles. The run below must then get through the queue without
    // touching the deleted child.
    child = nullptr;
    EXPECT_TRUE (test_support::runPostedMessages());
}

} // namespace AnyThreadSettersTest
