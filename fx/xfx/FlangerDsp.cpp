/*
 * Gives the flanger module its display names and a starting level, and turns parameter values into
 * text with units.
 */
#include "fx/xfx/FlangerDsp.h"

namespace xfx
{

FlangerDsp::FlangerDsp() : Dsp (getFlangerModule())
{
    setModuleParameter (0, 0.5f);
    setParameterName (0, "Level");
    setParameterName (2, "Time");
    setParameterName (3, "Sweep");
    setParameterName (4, "Feedback");
    setParameterName (7, "Speed");
    hideParameter (1);
}

juce::String FlangerDsp::formatValue (int index, float value) const
{
    static const char* const shapes[] = { "SINUS", "TRIANGLE", "SAWTOOTH", "SQUARE", "RANDOM" };
    switch (toModuleIndex (index))
    {
        case 0: case 6: return juce::String (value * 100.0f, 2) + "%";
        case 2: return juce::String (value, 2) + "ms";
        case 4: return juce::String (value, 2) + "%";
        // Shapes count from 1, so 2 reads TRIANGLE.
        case 5: return (int) value >= 1 && (int) value <= 5 ? juce::String (shapes[(int) value - 1]) : juce::String ("UNKOWN");
        // The value is a period in milliseconds, shown as its rate: 5000 reads 0.20Hz. Zero is
        // caught first because it would be divided by.
        case 7: return value == 0.0f ? juce::String ("0.00Hz") : juce::String (1.0 / (value * 0.001), 2) + "Hz";
        default: return juce::String (value * 100.0f, 2);
    }
}

} // namespace xfx
