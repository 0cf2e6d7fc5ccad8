#pragma once

#include "services/settings/CustomPropertyValue.h"

namespace settings
{

/** The choice of a controller mapping: MIDI input and output device names, the controller's id, and
    whether input and output are used and the mapping is forced.
    Text: "in:" name " out:" name " useIn:" 0/1 " useOut:" 0/1 " forced:" 0/1 " controllerId:" id. */
class ControllerMappingPropertyValue : public MonomorphicPropertyValue<ControllerMappingPropertyValue>
{
public:
    static constexpr const char* typeName = "ControllerMapping";

    ControllerMappingPropertyValue() = default;
    ControllerMappingPropertyValue (const juce::String& inputName, const juce::String& outputName,
                                    int controllerId, bool useIn, bool useOut, bool forced);

    const juce::String& getInputName() const noexcept  { return inputName; }
    const juce::String& getOutputName() const noexcept { return outputName; }
    int getControllerId() const noexcept               { return controllerId; }
    bool getUseInput() const noexcept                  { return useIn; }
    bool getUseOutput() const noexcept                 { return useOut; }
    bool getForced() const noexcept                    { return forced; }

    /** Also reads the older form with " 14bits:" after useOut. Fields after the point where the text
        ends keep their values. */
    void fromString (const juce::String& text) override;
    juce::String toString() const override;

private:
    juce::String inputName, outputName;
    int controllerId = 0;
    bool useIn = false, useOut = false, forced = false;

    JUCE_LEAK_DETECTOR (ControllerMappingPropertyValue)
};

} // namespace settings
