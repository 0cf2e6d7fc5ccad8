#include "services/settings/PlaneTransformEditorComponent.h"

#include "services/settings/PlaneTransformCornerDragger.h"

#include <charconv>
#include <cmath>

namespace settings
{

namespace plane_transform_editor
{
    /** Handles may be set outside the editor by a stored value, but not so far that placing them
        overflows the pixel arithmetic. */
    constexpr float farthestPosition = 1000.0f;

    const juce::Colour royalBlue (0xff4169e1);

    /** Exactly two finite numbers separated by ","; false otherwise. */
    bool readPair (const juce::String& text, juce::Point<float>& pair)
    {
        juce::StringArray numbers;
        numbers.addTokens (text, ",", "\"");

        if (numbers.size() != 2)
            return false;

        const float x = numbers[0].getFloatValue();
        const float y = numbers[1].getFloatValue();

        if (! std::isfinite (x) || ! std::isfinite (y))
            return false;

        pair = { x, y };
        return true;
    }
} // namespace plane_transform_editor

PlaneTransformEditorComponent::PlaneTransformEditorComponent (PropertyValue& propertyValue)
    : PropertyComponent (propertyValue, *this)
{
    const juce::Point<float> referenceCorners[numCorners] = {
        { refX, refY }, { refX + refWidth, refY }, { refX + refWidth, refY + refHeight }, { refX, refY + refHeight }
    };
    const char* labels[numCorners] = { "TL", "TR", "BR", "BL" };

    for (int i = 0; i < numCorners; ++i)
    {
        corners[(size_t) i] = std::make_unique<CornerDragger> (labels[i], referenceCorners[i]);
        addAndMakeVisible (*corners[(size_t) i]);
    }

    readValue();
    setSize (540, 300);
}

PlaneTransformEditorComponent::~PlaneTransformEditorComponent() = default;

void PlaneTransformEditorComponent::readValue()
{
    // Every handle starts on its reference corner: an empty value, and a value that is not four
    // readable corners (a hand-edited file, an older format), show and write the neutral transform
    // rather than a distortion made of handles left at the origin.
    for (auto& corner : corners)
        corner->posX = corner->refX, corner->posY = corner->refY;

    juce::StringArray parts;
    parts.addTokens (value.getString(), ";", "\"");

    if (parts.size() != numCorners)
        return;

    std::array<juce::Point<float>, numCorners> stored;

    for (int i = 0; i < numCorners; ++i)
        if (! plane_transform_editor::readPair (parts[i], stored[(size_t) i]))
            return;

    for (int i = 0; i < numCorners; ++i)
    {
        auto& corner = *corners[(size_t) i];
        const auto position = toPosition (corner, stored[(size_t) i]);
        corner.posX = juce::jlimit (-plane_transform_editor::farthestPosition, plane_transform_editor::farthestPosition, position.x);
        corner.posY = juce::jlimit (-plane_transform_editor::farthestPosition, plane_transform_editor::farthestPosition, position.y);
    }
}

juce::Point<float> PlaneTransformEditorComponent::toPosition (const CornerDragger& corner, juce::Point<float> stored) const
{
    const auto& tl = *corners[topLeft];
    const auto& br = *corners[bottomRight];
    return { 2.0f * corner.refX - tl.refX - stored.x * (br.refX - tl.refX),
             2.0f * corner.refY - tl.refY - stored.y * (br.refY - tl.refY) };
}

juce::Point<float> PlaneTransformEditorComponent::toStored (const CornerDragger& corner) const
{
    const auto& tl = *corners[topLeft];
    const auto& br = *corners[bottomRight];
    return { (2.0f * corner.refX - corner.posX - tl.refX) / (br.refX - tl.refX),
             (2.0f * corner.refY - corner.posY - tl.refY) / (br.refY - tl.refY) };
}

juce::String PlaneTransformEditorComponent::formatNumber (float number)
{
    char text[32] {};
    const auto result = std::to_chars (text, text + sizeof (text) - 1, (double) number, std::chars_format::general, 10);
    return juce::String (text, (size_t) (result.ptr - text));
}

void PlaneTransformEditorComponent::writeValue()
{
    juce::StringArray parts;

    for (const auto& corner : corners)
    {
        const auto stored = toStored (*corner);
        parts.add (formatNumber (stored.x) + "," + formatNumber (stored.y));
    }

    value.setString (parts.joinIntoString (";"));
}

void PlaneTransformEditorComponent::resized()
{
    for (auto& corner : corners)
        corner->setCentrePosition (juce::roundToInt ((float) getWidth() * corner->posX),
                                   juce::roundToInt ((float) getHeight() * corner->posY));
}

void PlaneTransformEditorComponent::childBoundsChanged (juce::Component* child)
{
    const bool isCorner = std::any_of (corners.begin(), corners.end(), [child] (const auto& c) { return c.get() == child; });

    if (! isCorner)
        return;

    repaint();
    writeValue();
}

void PlaneTransformEditorComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    for (auto& corner : corners)
        corner->posX = corner->refX, corner->posY = corner->refY;

    resized();
}

void PlaneTransformEditorComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    const auto width = (float) getWidth(), height = (float) getHeight();
    const int left = juce::roundToInt (width * refX), right = juce::roundToInt (width * (refX + refWidth));
    const int top = juce::roundToInt (height * refY), bottom = juce::roundToInt (height * (refY + refHeight));
    g.setColour (juce::Colours::white);
    g.drawRect (left, top, right - left, bottom - top, 1);

    juce::Point<float> centres[numCorners];

    for (int i = 0; i < numCorners; ++i)
        centres[i] = corners[(size_t) i]->getCentre().toFloat();

    juce::Path quadrilateral;
    quadrilateral.addQuadrilateral (centres[0].x, centres[0].y, centres[1].x, centres[1].y, centres[2].x, centres[2].y,
                                    centres[3].x, centres[3].y);
    g.setColour (plane_transform_editor::royalBlue.withAlpha (0.8f));
    g.fillPath (quadrilateral);

    g.setColour (plane_transform_editor::royalBlue);

    for (int i = 0; i < numCorners; ++i)
        g.drawLine ({ centres[i], centres[(i + 1) % numCorners] });

    g.drawLine ({ centres[topLeft], centres[bottomRight] });
    g.drawLine ({ centres[topRight], centres[bottomLeft] });
}

//==============================================================================
PlaneTransformEditorComponent::CornerDragger::CornerDragger (const juce::String& text, juce::Point<float> referenceCorner)
    : refX (referenceCorner.x), refY (referenceCorner.y), label (text)
{
    setName (text);
    setRepaintsOnMouseActivity (true);
    setSize (30, 30);
}

void PlaneTransformEditorComponent::CornerDragger::resized()
{
    // The whole handle stays inside the editor.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void PlaneTransformEditorComponent::CornerDragger::moved()
{
    auto* parent = getParentComponent();

    if (! dragging || parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
        return;

    posX = (float) (getX() + getWidth() / 2) / (float) parent->getWidth();
    posY = (float) (getY() + getHeight() / 2) / (float) parent->getHeight();
}

void PlaneTransformEditorComponent::CornerDragger::mouseDown (const juce::MouseEvent& event)
{
    dragging = true;
    dragger.startDraggingComponent (this, event);
}

void PlaneTransformEditorComponent::CornerDragger::mouseDrag (const juce::MouseEvent& event)
{
    dragger.dragComponent (this, event, &constrainer);
}

void PlaneTransformEditorComponent::CornerDragger::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void PlaneTransformEditorComponent::CornerDragger::paint (juce::Graphics& g)
{
    const auto circle = getLocalBounds().reduced (3).toFloat();
    g.setColour (juce::Colours::white.withAlpha (isMouseOver() ? 0.9f : 0.5f));
    g.fillEllipse (circle);
    g.setColour (juce::Colour (0xff006400));
    g.drawEllipse (circle, 2.0f);
    g.setColour (labelColour);
    g.drawText (label, getLocalBounds(), juce::Justification::centred, false);
}

} // namespace settings
