/*
 * Gives the ladder low-pass module its display names and starting mix, and turns its values into
 * text.
 */
#include "fx/xfx/LowPassDsp.h"

namespace xfx
{

LowPassDsp::LowPassDsp() : Dsp (getLowPassModule())
{
    setName ("LowPass");
    setModuleParameter (0, 0.5f);
    setParameterName (2, "Freq");
    setParameterName (3, "Rez");
    setParameterName (4, "Sat Color");
    hideParameter (1);
}

juce::String LowPassDsp::formatValue (int index, float value) const
{
    // The cases follow the module's numbering, hence the translation. Resonance is shown times 100
    // without a unit: 0.3 reads 30.000.
    switch (toModuleIndex (index))
    {
        case 0: return juce::String (value * 100.0f, 2) + "%";
        case 2: return juce::String (value, 5) + "Hz";
        case 3: return juce::String (value * 100.0f, 3);
        case 4: case 5: return juce::String (value, 2) + "%";
        default: return juce::String (value * 100.0f, 2);
    }
}

} // namespace xfx
