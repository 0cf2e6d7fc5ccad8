/*
 * Gives the high-pass module its display names and starting mix, and formats its values with
 * units.
 */
#include "fx/xfx/HiPassDsp.h"

namespace xfx
{

HiPassDsp::HiPassDsp() : Dsp (getHiPassModule())
{
    setName ("HighPass");
    setModuleParameter (0, 1.0f);
    setParameterName (0, "WetDry");
    setParameterName (3, "Resonance");
    setParameterName (2, "Frequency");
    hideParameter (1);
}

juce::String HiPassDsp::formatValue (int index, float value) const
{
    // The incoming index is translated first, so the cases use the module's own numbering. Stages
    // are cut to whole numbers, as the module does.
    switch (toModuleIndex (index))
    {
        case 0: return juce::String (value * 100.0f, 2) + "%";
        case 2: return juce::String (value, 2) + "Hz";
        case 3: case 5: return juce::String (value, 2);
        case 4: return juce::String ((int) value);
        default: return juce::String (value * 100.0f, 2);
    }
}

} // namespace xfx
