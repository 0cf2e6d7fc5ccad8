/*
 * Lists monitor areas, picks the monitors that leave a point free, and turns window bounds into
 * text and back; nothing is kept between calls.
 */
#include "maquillage/layout/DesktopMonitors.h"

#include "maquillage/layout/StyleNumbers.h"

namespace maquillage
{

juce::Array<juce::Rectangle<int>> getMonitorAreas()
{
    juce::Array<juce::Rectangle<int>> areas;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        areas.add (display.totalArea);

    return areas;
}

juce::Array<int> findMonitorsWithout (const juce::Array<juce::Rectangle<int>>& areas, juce::Point<int> point)
{
    juce::Array<int> numbers;

    // An area excludes its right and bottom edges: with one monitor from x = 0 to 1920 and the
    // next from 1920 to 3840, the point (1920, 0) lies on the second, so the list is just 1.
    for (int i = 0; i < areas.size(); ++i)
        if (! areas.getReference (i).contains (point))
            numbers.add (i + 1);

    return numbers;
}

juce::Rectangle<int> parseWindowedBounds (const juce::String& text)
{
    juce::StringArray numbers;
    numbers.addTokens (text, " ,;\t\r\n", "");
    // Without this, ", " would leave an empty token and shift the later numbers; "10, 20; 300"
    // gives 10, 20, 300 and a height of 0.
    numbers.removeEmptyStrings();

    // Saved bounds come back from settings files: keep them within what the layout can add up.
    const auto read = [&numbers] (int index) { return readStyleSize (numbers[index]); };
    return { read (0), read (1), read (2), read (3) };
}

juce::String printWindowedBounds (juce::Rectangle<int> bounds)
{
    return juce::String (bounds.getX()) + " " + juce::String (bounds.getY()) + " " + juce::String (bounds.getWidth()) + " "
           + juce::String (bounds.getHeight());
}

} // namespace maquillage
