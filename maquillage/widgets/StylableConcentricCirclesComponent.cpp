/*
 * Draws values as ring arcs over a styled background. Params read at initialisation fill a table
 * of colours by position; setValues then copies each finite value and its colour into the item
 * list that paint works from. The colours must therefore be read before the values arrive, since a
 * later colour does not reach items already stored. Paint asks areItemsMerged whether one shared
 * colour replaces the items' own.
 */
#include "maquillage/widgets/StylableConcentricCirclesComponent.h"

#include "maquillage/layout/ColourExpression.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

void StylableConcentricCirclesComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* skinSource,
                                                     GuiActionManager*, const juce::XmlElement* element)
{
    forEachWidgetParam (element, [this] (const juce::String& name, const juce::String& value) { readParam (name, value); });
    applyStyle (style, skinSource, false);
}

// The number after "circleColor" is a position counted from 1: "circleColor2" stores key 2, which
// colours values[1]. A drawMode other than the two known words changes nothing.
void StylableConcentricCirclesComponent::readParam (const juce::String& name, const juce::String& value)
{
    if (name == "drawMode" && (value == "overlap" || value == "stack"))
        drawMode = value == "stack" ? stack : overlap;
    else if (name == "innerCircleProportionalSize")
        innerCircleProportionalSize = juce::jlimit (0.0f, 1.0f, readWidgetFloat (value));
    else if (name == "startAngle")
        startAngle = readWidgetFloat (value);
    else if (name == "mergedColor")
        mergedColour = parseColourExpression (value);
    else if (name == "trackColor")
        trackColour = parseColourExpression (value);
    else if (name.startsWith ("circleColor"))
        circleColours.set (readStyleInt (name.fromLastOccurrenceOf ("circleColor", false, false)), parseColourExpression (value));
}

void StylableConcentricCirclesComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow)
{
    if (skinSource != nullptr)
        backgroundPainter.applyStyle (style, skinSource, false);

    if (repaintNow)
        requestRepaint (this);
}

void StylableConcentricCirclesComponent::resized()
{
    backgroundPainter.setSize (getWidth(), getHeight());
}

void StylableConcentricCirclesComponent::setValues (const juce::Array<double>& values)
{
    items.clear();

    for (int i = 0; i < values.size(); ++i)
        if (circleColours.contains (i + 1) && std::isfinite (values[i]))
            items.add ({ values[i], circleColours[i + 1] });

    requestRepaint (this);
}

void StylableConcentricCirclesComponent::setMergeThreshold (double threshold)
{
    mergeThreshold = threshold;
    requestRepaint (this);
}

// Compares the largest value with the smallest one that is not negative. For 0.5, 0.45 and -1 with
// a threshold of 0.1, the sort puts -1 last, the loop strips it, and the spread of 0.05 counts as
// merged. Fewer than two remaining values never merge.
bool StylableConcentricCirclesComponent::areItemsMerged() const
{
    if (items.size() < 2)
        return false;

    juce::Array<double> sorted;

    for (const auto& item : items)
        sorted.add (item.value);

    std::sort (sorted.begin(), sorted.end(), std::greater<>());

    while (! sorted.isEmpty() && sorted.getLast() < 0.0)
        sorted.removeLast();

    return sorted.size() > 1 && mergeThreshold >= std::abs (sorted.getFirst() - sorted.getLast());
}

void StylableConcentricCirclesComponent::drawArc (juce::Graphics& g, double value, juce::Colour colour, juce::Rectangle<float> area,
                                                  float innerProportion) const
{
    // Angles run clockwise from the top: with startAngle 0, a value of 0.25 ends at pi/2, a
    // quarter of the ring.
    juce::Path arc;
    arc.addPieSegment (area, startAngle, (float) value * 2.0f * juce::MathConstants<float>::pi, innerProportion);
    g.setColour (colour);
    g.fillPath (arc);
}

void StylableConcentricCirclesComponent::paint (juce::Graphics& g)
{
    backgroundPainter.setActive (isMouseOverOrDragging());
    backgroundPainter.setMouseOver (isMouseOverOrDragging());
    backgroundPainter.setEnabled (isEnabled());
    backgroundPainter.paint (g);

    const auto bounds = getLocalBounds().toFloat();
    const auto merged = areItemsMerged();

    // An empty list must leave through this branch even in stack mode, because the thickness below
    // divides by the item count.
    if (items.isEmpty() || drawMode == overlap)
    {
        drawArc (g, 1.0, trackColour, bounds, innerCircleProportionalSize);
        auto sorted = items;
        // The longest arc goes first, so that shorter ones painted over it on the same ring leave
        // its end visible.
        std::sort (sorted.begin(), sorted.end(), [] (const Item& a, const Item& b) { return a.value > b.value; });

        if (merged)
            drawArc (g, sorted.getFirst().value, mergedColour, bounds, innerCircleProportionalSize);
        else
            for (const auto& item : sorted)
                drawArc (g, item.value, item.colour, bounds, innerCircleProportionalSize);

        return;
    }

    // For a width of 200, a proportion of 0.5 and three items, 100 / 3 gives 33, halved to a ring
    // 16 pixels thick.
    const auto thickness = ((int) ((float) getWidth() - (float) getWidth() * innerCircleProportionalSize) / items.size()) / 2;
    auto area = bounds;

    for (const auto& item : items)
    {
        // A value of exactly -1 draws no ring, and the next item takes its place, though it still
        // counted in the thickness.
        if (item.value == -1.0)
            continue;

        // The same pixel thickness is a larger share of each smaller ring: 16 pixels give 0.84 at
        // width 200, then about 0.81 at width 168.
        const auto inner = area.getWidth() > 0.0f ? 1.0f - 2.0f * (float) thickness / area.getWidth() : 0.0f;
        drawArc (g, 1.0, trackColour, area, inner);
        drawArc (g, item.value, merged ? mergedColour : item.colour, area, inner);
        area = area.reduced ((float) thickness);
    }
}

} // namespace maquillage
