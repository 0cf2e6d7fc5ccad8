/*
 * Checks how a value's type decides the way it is shown. AnyValueViewer picks a viewer for its
 * subject and hosts it as its single child, while createValueViewer, measureValue and presentValue
 * choose by capability for a new viewer, an extent and a painting. Test types with few
 * capabilities, such as SerialOnlyType and BlankType, drive the choice down to the text form or to
 * nothing at all.
 */
#include "lube/model/PrettyBoolSelectorType.h"
#include "lube/model/PrettyBoolType.h"
#include "lube/ui/AnyValueViewer.h"
#include "lube/ui/Extent.h"
#include "lube/ui/ValueDisplay.h"
#include "tests/lube/ui/TestTypes.h"
#include "tests/lube/ui/ValueProbe.h"

#include <gtest/gtest.h>

namespace any_value_viewer_test
{

using lube_test::makeBool;
using lube_test::makeTestValue;
using lube_test::makeValue;

TEST (AnyValueViewer, ShowsTheFirstCapabilityThatFits)
{
    struct Case
    {
        const char* name;
        core::Ref<lube::Value> value;
        const char* shownBy;   // null: nothing shown
    };

    const Case cases[] = {
        { "pretty bool", makeBool<lube::PrettyBoolType> (true), "PresentableValueViewer" },
        { "text", makeValue (juce::String ("t")), "PresentableValueViewer" },
        { "yes/no", makeBool<lube::PrettyBoolSelectorType> (true), "PrettyPrintableValueViewer" },
        { "text form only", makeTestValue<lube_test::SerialOnlyType>(), "SerializableValueViewer" },
        { "nothing", makeTestValue<lube_test::BlankType>(), nullptr },
        { "no value", nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lube::AnyValueViewer viewer;
        viewer.setSize (90, 24);
        // The result tells whether a viewer was found. A type that offers nothing and a null value
        // are both refused in the same way, with false and no child left behind.
        EXPECT_EQ (viewer.setSubject (c.value), c.shownBy != nullptr);

        if (c.shownBy == nullptr)
        {
            EXPECT_EQ (viewer.getCurrentViewer(), nullptr);
            EXPECT_EQ (viewer.getNumChildComponents(), 0);
            continue;
        }

        ASSERT_EQ (viewer.getNumChildComponents(), 1);
        auto* shown = viewer.getChildComponent (0);
        EXPECT_EQ (shown->getName(), c.shownBy);
        // The current viewer is reached through the ValueViewer interface, so its component is
        // compared by address with the hosted child.
        EXPECT_EQ (&viewer.getCurrentViewer()->getComponent(), shown);
        EXPECT_TRUE (shown->isVisible());
        // The size was set before the subject, so the child has to be laid out when it is added;
        // no later resize does it.
        EXPECT_EQ (shown->getBounds(), viewer.getLocalBounds());
    }
}

TEST (AnyValueViewer, YesNoValuesShowTheirTranslatedWord)
{
    lube::AnyValueViewer viewer;
    viewer.setSubject (makeBool<lube::PrettyBoolSelectorType> (true));
    auto* shown = dynamic_cast<lube::TextValueViewer*> (viewer.getCurrentViewer());
    ASSERT_NE (shown, nullptr);
    // The expected word goes through juce::translate as well, so the test holds under whatever
    // translation is active.
    EXPECT_EQ (shown->getText(), juce::translate ("Yes"));
}

TEST (AnyValueViewer, ChoosesAgainAfterATypeChange)
{
    lube::AnyValueViewer viewer;
    const auto value = makeBool<lube::PrettyBoolSelectorType> (true);
    viewer.setSubject (value);
    // This pointer is read again after the type change and after the second setSubject, so it
    // relies on the replaced viewer staying alive as long as its AnyValueViewer.
    auto* first = viewer.getCurrentViewer();

    // The shown viewer cannot follow a type without display text; a new choice finds the one that can.
    value->setTypedData (lube_test::SerialOnlyType::getInstance(), [] (lube::ValueData& d, bool) { d.set<std::int32_t> (0); });
    // The change of type alone makes the viewer drop its subject, before the AnyValueViewer is
    // told anything.
    EXPECT_EQ (first->getSubject(), nullptr);

    EXPECT_TRUE (viewer.setSubject (value));
    EXPECT_EQ (viewer.getChildComponent (0)->getName(), "SerializableValueViewer");
    EXPECT_EQ (viewer.getNumChildComponents(), 1);
    EXPECT_EQ (first->getSubject(), nullptr);
}

TEST (AnyValueViewer, LetsItsChildrenTakeClicks)
{
    lube::AnyValueViewer viewer;
    // Both flags start as the opposite of what is expected, so the call has to write each of them.
    bool self = true, children = false;
    viewer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

TEST (ValueDisplay, ViewersChosenByCapability)
{
    // Null does not mean that a value cannot be shown: AnyValueViewer shows this same type with
    // its PresentableValueViewer.
    EXPECT_EQ (lube::createValueViewer (*makeBool<lube::PrettyBoolType> (true)), nullptr);
    EXPECT_EQ (lube::createValueViewer (*makeTestValue<lube_test::BlankType>()), nullptr);

    // The caller owns the returned viewer, hence the unique_ptr. A new viewer comes without a
    // subject, even though a value was passed in to choose it.
    std::unique_ptr<lube::ValueViewer> own (lube::createValueViewer (*makeTestValue<lube_test::OwnViewerType>()));
    ASSERT_NE (own, nullptr);
    EXPECT_EQ (own->getComponent().getName(), "own");

    std::unique_ptr<lube::ValueViewer> yesNo (lube::createValueViewer (*makeBool<lube::PrettyBoolSelectorType> (true)));
    EXPECT_NE (dynamic_cast<lube::PrettyPrintableValueViewer*> (yesNo.get()), nullptr);
    EXPECT_EQ (yesNo->getSubject(), nullptr);

    std::unique_ptr<lube::ValueViewer> serial (lube::createValueViewer (*makeTestValue<lube_test::SerialOnlyType>()));
    EXPECT_NE (dynamic_cast<lube::SerializableValueViewer*> (serial.get()), nullptr);
}

TEST (ValueDisplay, MeasuresByCapability)
{
    const lube::Style style;
    struct Case
    {
        const char* name;
        core::Ref<lube::Value> value;
        juce::String text;   // empty: the extent stays as it was
    };

    const Case cases[] = {
        { "presentable", makeBool<lube::PrettyBoolType> (false), "false" },
        { "display text", makeBool<lube::PrettyBoolSelectorType> (true), juce::translate ("Yes") },
        { "text form", makeTestValue<lube_test::SerialOnlyType>(), "blank" },
        { "nothing", makeTestValue<lube_test::BlankType>(), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both extents start with the same odd numbers, so an extent left alone can be told from
        // one that was measured, and anything measureText keeps of the old content is equal on
        // both sides.
        lube::Extent measured (1, 2, 3), expected (1, 2, 3);
        lube::measureValue (*c.value, measured, style);
        if (c.text.isNotEmpty())
            style.measureText (c.text, expected);
        EXPECT_EQ (measured, expected);
    }
}

TEST (ValueDisplay, PresentsByCapability)
{
    lube::Style style;
    style.setColour (juce::Colours::red);
    const juce::Rectangle<int> area (0, 0, 80, 30);

    const auto draw = [&] (const lube::Value& value)
    {
        juce::Image image (juce::Image::ARGB, 80, 30, true);
        juce::Graphics g (image);
        lube::presentValue (value, g, area, area, style);
        return image;
    };

    // The grey is not the red of the style, so a presentable type paints in its own way. For the
    // blank type the pixel keeps the alpha of 0 that the cleared image started with.
    EXPECT_EQ (draw (*makeBool<lube::PrettyBoolType> (true)).getPixelAt (8, 9), juce::Colour (230, 230, 230));
    EXPECT_EQ (draw (*makeTestValue<lube_test::BlankType>()).getPixelAt (8, 9).getAlpha(), 0);

    juce::Image expected (juce::Image::ARGB, 80, 30, true);
    {
        // The inner block ends the Graphics before the pixels are read, so that its drawing has
        // reached the image.
        juce::Graphics g (expected);
        style.drawText (g, area, juce::translate ("Yes"));
    }
    const auto yes = draw (*makeBool<lube::PrettyBoolSelectorType> (true));
    // ASSERT leaves the test at the first difference; EXPECT could report up to 80 * 30 = 2400 of
    // them.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (yes.getPixelAt (x, y), expected.getPixelAt (x, y));
}

} // namespace any_value_viewer_test
