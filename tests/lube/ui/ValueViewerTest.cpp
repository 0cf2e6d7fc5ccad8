/*
 * Each test gives a viewer a value and checks what it accepts, prints or paints. Three viewers are
 * covered: one draws a value through its type, one shows the pretty text and one the serialised
 * text. Values come from the lube_test helpers, and painting is judged by pixels read from a
 * snapshot, so no window is needed. A viewer keeps watching the value it was given: later changes
 * to the value must show without another setSubject.
 */
#include "lube/model/PrettyBoolType.h"
#include "lube/ui/PresentableValueViewer.h"
#include "lube/ui/PrettyPrintableValueViewer.h"
#include "lube/ui/SerializableValueViewer.h"
#include "tests/lube/ui/TestTypes.h"
#include "tests/lube/ui/ValueProbe.h"

#include <gtest/gtest.h>

namespace value_viewer_test
{

using lube_test::makeValue;

/** The component as it paints itself, at its own size. */
juce::Image snapshot (juce::Component& component)
{
    // Parts that a non-opaque component leaves unpainted stay transparent here, which is why the
    // tests below read alpha 0 as "nothing drawn".
    return component.createComponentSnapshot (component.getLocalBounds());
}

TEST (ValueViewer, CapabilityViewersAreNamedAndLetClicksThrough)
{
    lube::PresentableValueViewer presentable;
    lube::PrettyPrintableValueViewer prettyPrintable;
    lube::SerializableValueViewer serializable;
    // The viewers are held as plain components because the name and the mouse flags belong to
    // juce::Component.
    const std::pair<juce::Component*, const char*> viewers[] = {
        { &presentable, "PresentableValueViewer" },
        { &prettyPrintable, "PrettyPrintableValueViewer" },
        { &serializable, "SerializableValueViewer" },
    };

    for (const auto& [viewer, name] : viewers)
    {
        EXPECT_EQ (viewer->getName(), name);
        // Both flags start as true, so a false afterwards can only have been written by the call.
        bool self = true, children = true;
        viewer->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << name;
        EXPECT_FALSE (children) << name;
    }
}

TEST (ValueViewer, EachViewerTakesValuesOfItsCapability)
{
    struct Case
    {
        const char* name;
        core::Ref<lube::Value> value;
        bool presentable, prettyPrintable, serializable;
    };

    // The capabilities are separate answers of the value's type: a double has no drawing of its
    // own but has both texts, and SerialOnlyType has just the serialised one. The last row must be
    // refused by all three viewers.
    const Case cases[] = {
        { "pretty bool", lube_test::makeBool<lube::PrettyBoolType> (true), true, true, true },
        { "double", makeValue (1.5), false, true, true },
        { "text form only", lube_test::makeTestValue<lube_test::SerialOnlyType>(), false, false, true },
        { "nothing", lube_test::makeTestValue<lube_test::BlankType>(), false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Fresh viewers for each row keep the subject of one case from influencing the next.
        lube::PresentableValueViewer presentable;
        lube::PrettyPrintableValueViewer prettyPrintable;
        lube::SerializableValueViewer serializable;
        EXPECT_EQ (presentable.setSubject (c.value), c.presentable);
        EXPECT_EQ (prettyPrintable.setSubject (c.value), c.prettyPrintable);
        EXPECT_EQ (serializable.setSubject (c.value), c.serializable);
    }
}

TEST (ValueViewer, TextViewersFollowTheirValue)
{
    const auto value = makeValue (1.5);
    const auto& type = *value->getType();
    lube::PrettyPrintableValueViewer prettyPrintable;
    lube::SerializableValueViewer serializable;
    prettyPrintable.setSubject (value);
    serializable.setSubject (value);
    EXPECT_EQ (prettyPrintable.getText(), "1.500");
    // The serialised form is compared with what the type itself prints, so this test does not pin
    // its format. The pretty form is pinned, to three decimals: 1.5 reads "1.500".
    EXPECT_EQ (serializable.getText(), type.toText (value->getData()));

    // Only the value is touched here. The new texts must reach the viewers through the value,
    // since neither viewer is called.
    value->setDouble (2.0);
    EXPECT_EQ (prettyPrintable.getText(), "2.000");
    EXPECT_EQ (serializable.getText(), type.toText (value->getData()));

    // A type the viewer cannot show drops the value and the text.
    value->setTypedData (lube_test::BlankType::getInstance(), [] (lube::ValueData& d, bool) { d.set<std::int32_t> (0); });
    EXPECT_EQ (prettyPrintable.getSubject(), nullptr);
    EXPECT_TRUE (prettyPrintable.getText().isEmpty());
}

TEST (ValueViewer, TextViewersDrawTheirTextInTheStyle)
{
    lube::SerializableValueViewer viewer;
    viewer.setSize (100, 20);
    // Without a subject the centre of the viewer stays fully transparent, so ink found later comes
    // from the text.
    EXPECT_EQ (snapshot (viewer).getPixelAt (50, 10).getAlpha(), 0);

    lube::Style style;
    style.setColour (juce::Colours::red);
    style.setFont (juce::Font (40.0f));
    viewer.setStyle (style);
    viewer.setSubject (lube_test::makeTestValue<lube_test::SerialOnlyType>());

    const auto image = snapshot (viewer);
    int inked = 0;
    // Where the glyphs fall depends on the font in use, so the test counts reddish pixels over the
    // whole area and asks for at least one.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            inked += image.getPixelAt (x, y).getRed() > 0 ? 1 : 0;
    EXPECT_GT (inked, 0);
}

TEST (PresentableValueViewer, WithoutValuePaintsItsNameInAFrame)
{
    lube::PresentableValueViewer viewer;
    viewer.setSize (200, 30);
    const auto image = snapshot (viewer);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::black);
    // (199, 29) is the last pixel of a 200 by 30 component, so the two checks cover opposite
    // corners of the frame.
    EXPECT_EQ (image.getPixelAt (199, 29), juce::Colours::black);
}

TEST (PresentableValueViewer, DrawsThroughTheTypeInItsOwnCoordinates)
{
    juce::Component parent;
    lube::PresentableValueViewer viewer;
    parent.setSize (300, 200);
    parent.addAndMakeVisible (viewer);
    // The offset (100, 80) lies beyond the viewer's own 60 by 30 area. Drawing with parent
    // coordinates would therefore miss the snapshot completely and leave no ink to count.
    viewer.setBounds (100, 80, 60, 30);

    const auto value = lube_test::makeBool<lube::PrettyBoolType> (true);
    ASSERT_TRUE (viewer.setSubject (value));
    // A type that draws itself needs no child component, unlike the type with its own viewer in
    // the last test.
    EXPECT_EQ (viewer.getNumChildComponents(), 0);
    EXPECT_EQ (snapshot (viewer).getPixelAt (8, 9), juce::Colour (230, 230, 230));

    value->setLogic (false);
    // The same pixel that was grey for true must be clear for false, which shows both that the
    // viewer follows the value and that the earlier grey was the mark for true.
    EXPECT_EQ (snapshot (viewer).getPixelAt (8, 9).getAlpha(), 0);

    // Text is drawn inside the viewer, not at its place in the parent.
    lube::Style style;
    style.setColour (juce::Colours::red);
    viewer.setStyle (style);
    viewer.setSubject (makeValue (juce::String ("WWW")));
    const auto image = snapshot (viewer);
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inked, 0);
    viewer.clearSubject();
    parent.removeChildComponent (&viewer);
}

TEST (PresentableValueViewer, ShowsTheTypesOwnViewerAsAChild)
{
    lube::PresentableValueViewer viewer;
    viewer.setSize (80, 20);
    ASSERT_TRUE (viewer.setSubject (lube_test::makeTestValue<lube_test::OwnViewerType>()));

    ASSERT_EQ (viewer.getNumChildComponents(), 1);
    auto* own = viewer.getChildComponent (0);
    EXPECT_EQ (own->getName(), "own");
    EXPECT_TRUE (own->isVisible());
    // The child fills the viewer from its origin: 80 by 20 at first, and 120 by 40 after the
    // resize below without a new setSubject.
    EXPECT_EQ (own->getBounds(), viewer.getLocalBounds());

    // The type's viewer gets no value from this one.
    EXPECT_EQ (dynamic_cast<lube::ValueViewer&> (*own).getSubject(), nullptr);

    viewer.setSize (120, 40);
    EXPECT_EQ (own->getBounds(), viewer.getLocalBounds());

    viewer.clearSubject();
    // Clearing the subject also takes the type's viewer out again, so none is left over for the
    // next subject.
    EXPECT_EQ (viewer.getNumChildComponents(), 0);
}

} // namespace value_viewer_test
