/*
 * Replays the items of a data source as drawing commands over a black background. When the source
 * reports a change, a repaint is requested and paint walks all the items again, as nothing drawn
 * is remembered between passes. parseBounds turns an item's bounds text into four integers, whose
 * meaning depends on the command.
 */
#include "maquillage/widgets/StylableCanvasComponent.h"

#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/DataSourceBase.h"
#include "maquillage/widgets/WidgetParams.h"

namespace maquillage
{

void StylableCanvasComponent::dataSourceChanged (DataSourceBase* source)
{
    // getSource() can be null as well, so a null argument is ruled out before the two are
    // compared.
    if (source != nullptr && source == getSource())
        requestRepaint (this);
}

void StylableCanvasComponent::dataSourceDeleted (DataSourceBase* source)
{
    if (source == getSource())
        setSource (nullptr);
}

void StylableCanvasComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool repaintNow)
{
    if (repaintNow)
        requestRepaint (this);
}

void StylableCanvasComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* skinSource,
                                          GuiActionManager*, const juce::XmlElement*)
{
    applyStyle (style, skinSource, false);
}

// Each separator ends a part, so two in a row make an empty one: "10,20,30,40" gives 10, 20, 30,
// 40, but "10, 20,30,40" gives 10, 0, 20, 30 and the 40 is dropped.
std::array<int, 4> StylableCanvasComponent::parseBounds (const juce::String& text)
{
    std::array<int, 4> numbers {};
    const auto trimmed = text.trimStart();
    size_t part = 0;
    juce::String current;

    for (auto c : trimmed)
    {
        if (juce::String (",; \t\r\n").containsChar (c))
        {
            if (part < numbers.size())
                numbers[part] = readStyleInt (current);

            ++part;
            current.clear();
        }
        else
        {
            current += c;
        }
    }

    if (part < numbers.size())
        numbers[part] = readStyleInt (current);

    return numbers;
}

void StylableCanvasComponent::paint (juce::Graphics& g)
{
    auto* source = getSource();

    if (source == nullptr)
        return;

    g.fillAll (juce::Colours::black);

    // The count is read again at every item: another thread may shorten the list meanwhile.
    for (int i = 0; i < source->getNumItems(); ++i)
    {
        const auto command = source->getStringAt (i, "default");
        const auto [a, b, c, d] = parseBounds (source->getStringAt (i, "bounds"));
        g.setColour (juce::Colour::fromString (source->getStringAt (i, "colour")));

        // c and d are width and height for the two fills but the end point for drawLine.
        // drawVerticalLine takes a as x, runs from b down to d and ignores c.
        if (command == "fillRect")
            g.fillRect (a, b, c, d);
        else if (command == "fillEllipse")
            g.fillEllipse ((float) a, (float) b, (float) c, (float) d);
        else if (command == "drawLine")
            g.drawLine ((float) a, (float) b, (float) c, (float) d);
        else if (command == "drawVerticalLine" && d > b)
            g.drawVerticalLine (a, (float) b, (float) d);
    }
}

} // namespace maquillage
