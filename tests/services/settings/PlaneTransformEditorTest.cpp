/*
 * Checks how the four corner handles of the plane transform editor map to the stored text
 * "x,y;x,y;x,y;x,y" and back. Building an editor parses the text, places the handles and writes
 * the neutral value over text it cannot use. Dragging a handle rewrites its corner, and a double
 * click on the editor restores the neutral value. At the initial 540 by 300 pixels the reference
 * rectangle is 270 by 150, and stored offsets are fractions of that size with the sign reversed.
 */
#include "services/settings/PlaneTransformCornerDragger.h"
#include "services/settings/PlaneTransformEditorComponent.h"
#include "services/settings/PlaneTransformPropertyEditor.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace plane_transform_editor_test
{

using settings::PlaneTransformEditorComponent;
using settings::PropertyValue;

// The order is the corner index, which runs clockwise from the top left as in referenceCentres.
std::vector<juce::Point<int>> centresOf (const PlaneTransformEditorComponent& editor)
{
    std::vector<juce::Point<int>> centres;

    for (int i = 0; i < PlaneTransformEditorComponent::numCorners; ++i)
        centres.push_back (editor.getCorner (i).getCentre());

    return centres;
}

/** The handles' centres on the reference rectangle of an editor of the initial size. */
const std::vector<juce::Point<int>> referenceCentres { { 135, 75 }, { 405, 75 }, { 405, 225 }, { 135, 225 } };

/** The stored corners as numbers. */
std::vector<float> numbersOf (const PropertyValue& value)
{
    // Splits at both separators, so a full value gives eight numbers in the order x, y for each
    // corner in turn.
    std::vector<float> numbers;

    for (const auto& token : juce::StringArray::fromTokens (value.getString(), ";,", ""))
        numbers.push_back (token.getFloatValue());

    return numbers;
}

/** Drags the handle by the offset as the mouse would. */
void drag (PlaneTransformEditorComponent::CornerDragger& handle, juce::Point<float> offset)
{
    // Positions are relative to the handle. A single drag event is sent while the handle is still
    // at its start, so the offset equals the distance it should move.
    const juce::Point<float> grip (15.0f, 15.0f);
    handle.mouseDown (test_support::mouseEventOn (handle, grip));
    handle.mouseDrag (test_support::mouseEventOn (handle, grip + offset));
    handle.mouseUp (test_support::mouseEventOn (handle, grip + offset));
}

} // namespace plane_transform_editor_test

using namespace plane_transform_editor_test;

TEST (PlaneTransformEditor, TheNeutralValuePutsTheHandlesOnTheReferenceRectangle)
{
    // An empty text counts as neutral too, and building the editor replaces it with the
    // written-out form.
    for (const auto* text : { "0,0;1,0;1,1;0,1", "" })
    {
        PropertyValue value (text);
        PlaneTransformEditorComponent editor (value);

        EXPECT_EQ (centresOf (editor), referenceCentres) << text;
        EXPECT_EQ (value.getString(), "0,0;1,0;1,1;0,1") << "building writes the value";
    }
}

TEST (PlaneTransformEditor, StoredCornersMirrorTheHandles)
{
    // Storing +0.5 moves the handle left by 0.5 * 270 = 135 and up by 0.5 * 150 = 75, from (135,
    // 75) to (0, 0).
    PropertyValue value ("0.5,0.5;1,0;1,1;0,1");
    PlaneTransformEditorComponent editor (value);
    EXPECT_EQ (editor.getCorner (PlaneTransformEditorComponent::topLeft).getCentre(), juce::Point<int> (0, 0));
}

// A hand-edited or damaged value must not turn into a distortion when the editor is opened.
TEST (PlaneTransformEditor, ValuesThatAreNotFourCornersReadAsTheNeutralTransform)
{
    // One bad corner discards the whole value: the last text starts with a usable 0.5,0.5, yet
    // that handle is back on the reference rectangle as well. A trailing semicolon is enough to be
    // refused.
    for (const auto* text : { "0,0;1,0;1,1", "junk", "nan,0;inf,1;1,1;0,1,2", "0,0;1,0;1,1;0", "0,0;1,0;1,1;0,1;", "0.5,0.5;1,0;1,1;0,1,2" })
    {
        PropertyValue value (text);
        PlaneTransformEditorComponent editor (value);
        EXPECT_EQ (centresOf (editor), referenceCentres) << text;
        EXPECT_EQ (value.getString(), "0,0;1,0;1,1;0,1") << text;
    }
}

TEST (PlaneTransformEditor, HugeStoredNumbersStayWithinReach)
{
    // Numbers of this size do not fit into an int pixel position, so they have to be limited
    // before the conversion. The test only demands a centre within a thousand editor widths.
    PropertyValue value ("-1e30,1e30;1,0;1,1;0,1");
    PlaneTransformEditorComponent editor (value);
    editor.setSize (1000, 1000);

    const auto centre = editor.getCorner (PlaneTransformEditorComponent::topLeft).getCentre();
    EXPECT_LE (std::abs (centre.x), 1000 * 1000);
    EXPECT_LE (std::abs (centre.y), 1000 * 1000);
}

TEST (PlaneTransformEditor, DraggingRewritesTheValueAndADoubleClickResetsIt)
{
    PropertyValue value ("0,0;1,0;1,1;0,1");
    PlaneTransformEditorComponent editor (value);
    auto& topLeft = editor.getCorner (PlaneTransformEditorComponent::topLeft);

    // 54 is 0.2 of the reference width 270 and 30 is 0.2 of its height 150, hence the -0.2
    // expected for both numbers.
    drag (topLeft, { 54.0f, 30.0f });
    EXPECT_EQ (topLeft.getCentre(), juce::Point<int> (189, 105));

    const auto numbers = numbersOf (value);
    // Stops the test here if the count is wrong, as the lines below index into the vector.
    ASSERT_EQ (numbers.size(), 8u);
    EXPECT_NEAR (numbers[0], -0.2f, 1e-6f) << "moving right stores a smaller x";
    EXPECT_NEAR (numbers[1], -0.2f, 1e-6f);
    // The corners that were not dragged keep their exact text.
    EXPECT_EQ (value.getString().fromFirstOccurrenceOf (";", false, false), "1,0;1,1;0,1");

    // The proportions stay when the editor grows.
    editor.setSize (1080, 600);
    // Both sides doubled, so (189, 105) becomes (378, 210).
    EXPECT_EQ (topLeft.getCentre(), juce::Point<int> (378, 210));

    editor.mouseDoubleClick (test_support::mouseEventOn (editor, { 10.0f, 10.0f }, 2));
    EXPECT_EQ (value.getString(), "0,0;1,0;1,1;0,1");
}

TEST (PlaneTransformEditor, HandlesCannotLeaveTheEditor)
{
    PropertyValue value ("0,0;1,0;1,1;0,1");
    PlaneTransformEditorComponent editor (value);
    auto& bottomRight = editor.getCorner (PlaneTransformEditorComponent::bottomRight);

    // The whole handle has to stay inside, not just its centre.
    drag (bottomRight, { 5000.0f, 5000.0f });
    EXPECT_TRUE (editor.getLocalBounds().contains (bottomRight.getBounds())) << bottomRight.getBounds().toString();

    // The handle may pass the other corners on its way; only the editor's edge stops it, at the
    // top left.
    drag (bottomRight, { -9000.0f, -9000.0f });
    EXPECT_EQ (bottomRight.getPosition(), juce::Point<int> (0, 0));
}

TEST (PlaneTransformEditor, NumbersAreWrittenAsSinglePrecisionTexts)
{
    EXPECT_EQ (PlaneTransformEditorComponent::formatNumber (0.0f), "0");
    EXPECT_EQ (PlaneTransformEditorComponent::formatNumber (0.25f), "0.25");
    // The float nearest to 0.1 is 0.10000000149..., which ten decimals show as 0.1000000015.
    // Trailing zeros are dropped, as 0.25 shows.
    EXPECT_EQ (PlaneTransformEditorComponent::formatNumber (0.1f), "0.1000000015");
    EXPECT_EQ (PlaneTransformEditorComponent::formatNumber (-2.5f), "-2.5");
}

TEST (PlaneTransformEditor, TheSettingEditorBuildsAndPaintsIt)
{
    settings::PlaneTransformPropertyEditor propertyEditor;
    // Every handle inside the reference rectangle.
    PropertyValue value ("-0.2,-0.2;1.2,-0.2;1.2,1.2;-0.2,1.2");

    EXPECT_TRUE (propertyEditor.accepts (value));
    EXPECT_TRUE (propertyEditor.isLargeEditor());
    EXPECT_EQ (propertyEditor.getPreferredHeight(), 300);

    auto component = propertyEditor.createComponent (value);
    ASSERT_NE (dynamic_cast<PlaneTransformEditorComponent*> (component.get()), nullptr);
    EXPECT_EQ (component->getWidth(), 540);

    // The snapshot paints into an image, so no window is needed.
    const auto picture = component->createComponentSnapshot (component->getLocalBounds());
    EXPECT_EQ (picture.getPixelAt (2, 2), juce::Colours::black) << "a black board";
    // The quadrilateral's top edge lies at 75 + 0.2 * 150 = 105, so it does not cover this point
    // of the reference rectangle.
    EXPECT_EQ (picture.getPixelAt (270, 75), juce::Colours::white) << "the reference rectangle's top edge";

    // The quadrilateral spans x 189 to 351 and y 105 to 195, so this point is inside it and away
    // from its corners.
    const auto inside = picture.getPixelAt (230, 150);
    EXPECT_GT (inside.getBlue(), inside.getRed()) << "the blue quadrilateral";
}
