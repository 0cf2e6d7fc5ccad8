#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace control
{

/** What describes a controller: seven texts (model, manufacturer, version, publisher, the device
    names on each system and the high-resolution flag) and a 64 by 64 icon. A plain value. */
class ControllerInfo
{
public:
    enum Property
    {
        model = 0,
        manufacturer,
        version,
        publisher,
        pcDevice,
        macDevice,
        hiRes,
        numProperties
    };

    static constexpr int iconSize = 64;

    juce::String getProperty (int index) const;
    void setProperty (int index, const juce::String& text);
    static juce::String getPropertyName (int index);
    /** 4 with mainOnly (model to publisher), else 7. */
    static int getPropertyCount (bool mainOnly) { return mainOnly ? 4 : numProperties; }

    const juce::Image& getIcon() const noexcept { return icon; }
    /** Normalises the picture to 64 by 64: centred when smaller, its centre kept when larger, a
        square crop scaled down when both sides are larger. A null image changes nothing. */
    void setIcon (const juce::Image& image);

    /** Fills empty texts with their defaults and gives the default icon when there is none. */
    void setDefaults();

    /** The icon of new controllers; registered by the program at start (a plain picture otherwise). */
    static void setDefaultIcon (const juce::Image& image);
    static juce::Image getDefaultIcon();

private:
    std::array<juce::String, numProperties> texts;
    juce::Image icon;
};

} // namespace control
