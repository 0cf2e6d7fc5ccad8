#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace mapping
{

/** The knob of a parameter slider: decimal, or hexadecimal with the prefix "0x" ("0xFF"). A decimal
    text is read only when the whole of it is one number ("1e2", " 42 "): anything else, NaN and
    infinity included, leaves the value where it was; the range clamps what it reads.
    It draws its knob itself, in orange with a light grey rim (grey when disabled), to be seen on
    the dark options panel whatever the window's look. */
class CustomSlider : public juce::Slider
{
public:
    explicit CustomSlider (const juce::String& name);

    void paint (juce::Graphics& g) override;

    void setHexadecimal (bool shouldBeHexadecimal);
    bool isHexadecimal() const noexcept { return hexadecimal; }

    juce::String getTextFromValue (double value) override;
    double getValueFromText (const juce::String& text) override;

    /** The text as a double; NaN (which no range can clamp) reads as 0. */
    static double readDecimal (const juce::String& text);
    /** The number a stored or typed text is when the whole of it is one finite decimal number
        ("1e2", " 42 "); nothing for any other text, NaN and infinity included. */
    static std::optional<double> readNumber (const juce::String& text);

private:
    bool hexadecimal = false;

    double readTyped (const juce::String& text) const;
};

} // namespace mapping
