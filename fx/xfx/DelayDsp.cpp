/*
 * Adapts the echo module by giving its parameters names, a default mix and units. The setters take
 * module indices, while formatValue takes a visible index and converts it first.
 */
#include "fx/xfx/DelayDsp.h"

namespace xfx
{

DelayDsp::DelayDsp() : Dsp (getEchoModule())
{
    setName ("Delay");
    setModuleParameter (0, 0.5f);
    setParameterName (0, "WetDry");
    setParameterName (2, "Time");
    setParameterName (4, "LowPassFrequency");
    setParameterName (6, "TimeEnvelop");
    setParameterName (7, "BandPassWetDry");
    setParameterName (8, "BandPassFrequency");
    setParameterName (9, "BandPassQ");
    setParameterType (2, timeType);
    // From here on, visible index 1 means module parameter 2, and later ones shift likewise.
    hideParameter (1);
}

juce::String DelayDsp::formatValue (int index, float value) const
{
    // Cases are module indices: visible 6 becomes 7, so 0.5 reads "50.00%".
    switch (toModuleIndex (index))
    {
        case 0: case 3: case 7: return juce::String (value * 100.0f, 2) + "%";
        case 2: case 6: return juce::String (value, 0) + "ms";
        case 4: case 8: return juce::String (value, 2) + "Hz";
        case 5: case 9: return juce::String (value, 2);
        default: return juce::String (value * 100.0f, 2);
    }
}

} // namespace xfx
