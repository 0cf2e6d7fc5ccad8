/*
 * Holds a controller's texts by index and brings each icon it is given to one fixed size. The
 * default icon is shared by the whole program: a registered picture when it is valid, else one
 * drawn in code. setDefaults passes it through setIcon, so a registered picture of another size is
 * normalised as well.
 */
#include "mapping/control/ControllerInfo.h"

namespace control
{

namespace controller_info
{
juce::Image& registeredIcon()
{
    // Built at the first call, so it exists however early a picture is registered. The reference
    // lets setDefaultIcon replace what getDefaultIcon reads.
    static juce::Image image;
    return image;
}

/** A keyboard-like outline, used until the program registers its picture. */
juce::Image drawnIcon()
{
    juce::Image image (juce::Image::ARGB, ControllerInfo::iconSize, ControllerInfo::iconSize, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (68, 68, 68));
    g.drawRoundedRectangle (4.0f, 16.0f, 56.0f, 32.0f, 4.0f, 2.0f);

    // The squares start at x 10, 22, 34 and 46; the last ends at 54, inside the outline's right
    // edge at 60.
    for (int i = 0; i < 4; ++i)
        g.fillRect (10 + i * 12, 24, 8, 8);

    return image;
}

// Copies the area without scaling onto a transparent square; what the area does not cover stays
// transparent.
juce::Image drawnAt (const juce::Image& source, juce::Rectangle<int> sourceArea, int x, int y)
{
    juce::Image result (juce::Image::ARGB, ControllerInfo::iconSize, ControllerInfo::iconSize, true);
    juce::Graphics g (result);
    g.drawImage (source, x, y, sourceArea.getWidth(), sourceArea.getHeight(), sourceArea.getX(), sourceArea.getY(),
                 sourceArea.getWidth(), sourceArea.getHeight());
    return result;
}
} // namespace controller_info

juce::String ControllerInfo::getProperty (int index) const
{
    return juce::isPositiveAndBelow (index, (int) numProperties) ? texts[(size_t) index] : juce::String();
}

void ControllerInfo::setProperty (int index, const juce::String& text)
{
    if (juce::isPositiveAndBelow (index, (int) numProperties))
        texts[(size_t) index] = text;
}

juce::String ControllerInfo::getPropertyName (int index)
{
    // The order must follow the Property enum, which is the index into this table.
    static const char* const names[] = { "Model", "Manufacturer", "Version", "Publisher", "PCDevice", "MacDevice", "HiRes" };
    return juce::isPositiveAndBelow (index, (int) numProperties) ? names[index] : "";
}

void ControllerInfo::setIcon (const juce::Image& image)
{
    if (! image.isValid())
        return;

    // With side 64, a 32 by 48 picture is placed at (16, 8), and a 40 by 100 one keeps rows 18 to
    // 81 and is placed at x 12. Neither is scaled.
    const auto w = image.getWidth(), h = image.getHeight(), side = iconSize;
    using controller_info::drawnAt;

    if (w == side && h == side)
        icon = image;
    else if (w <= side && h <= side)
        icon = drawnAt (image, image.getBounds(), (side - w) / 2, (side - h) / 2);
    else if (w <= side)
        icon = drawnAt (image, { 0, (h - side) / 2, w, side }, (side - w) / 2, 0);
    else if (h <= side)
        icon = drawnAt (image, { (w - side) / 2, 0, side, h }, 0, (side - h) / 2);
    else
    {
        // A 200 by 100 picture gives a square of 100 starting at x 50, which is then scaled down
        // to 64.
        const auto square = juce::jmin (w, h);
        const auto cropped = image.getClippedImage ({ (w - square) / 2, (h - square) / 2, square, square }).convertedToFormat (juce::Image::ARGB);
        icon = cropped.rescaled (side, side, juce::Graphics::mediumResamplingQuality);
    }
}

void ControllerInfo::setDefaults()
{
    const std::pair<int, const char*> defaults[] = { { model, "Model" }, { manufacturer, "Manufacturer" }, { version, "0.0" },
                                                      { publisher, "Publisher" }, { hiRes, "off" } };

    // The two device names have no default and may stay empty. A text of blanks counts as filled,
    // since isEmpty does not trim.
    for (const auto& [index, text] : defaults)
        if (texts[(size_t) index].isEmpty())
            texts[(size_t) index] = text;

    if (! icon.isValid())
        setIcon (getDefaultIcon());
}

void ControllerInfo::setDefaultIcon (const juce::Image& image)
{
    controller_info::registeredIcon() = image;
}

juce::Image ControllerInfo::getDefaultIcon()
{
    const auto& registered = controller_info::registeredIcon();
    return registered.isValid() ? registered : controller_info::drawnIcon();
}

} // namespace control
