#pragma once

#include "lube/model/Id.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace control
{
class MappingPreset;
}

namespace mapping
{

/** What one mapping keeps of the preset it uses: the preset, and the port values to write into the
    named chips of the graph built from the preset's template. A plain value. */
class PresetSettings
{
public:
    using Ports = std::map<juce::String, juce::String>;
    using Parameters = std::map<juce::String, Ports>;

    /** Not counted: presets live until shut-down. */
    void setPreset (const control::MappingPreset* newPreset) noexcept { preset = newPreset; }
    const control::MappingPreset* getPreset() const noexcept { return preset; }
    /** The preset's fields; empty texts and the null id without a preset. */
    juce::String getPresetName() const;
    lube::Id getPresetId() const;
    /** The graph template of a preset that has one (mapping::MappingPreset), else empty. */
    juce::String getGraphTemplate() const;

    const Parameters& getParameters() const noexcept { return parameters; }
    void setParameters (const Parameters& newParameters);
    /** Empty for an object without stored values. */
    Ports getObjectParameters (const juce::String& object) const;
    bool hasObjectParameters (const juce::String& object) const { return parameters.count (object) != 0; }
    int getObjectCount() const noexcept { return (int) parameters.size(); }
    /** Stores the ports of an object that has none yet; an object's existing values are kept. */
    void setObjectParameters (const juce::String& object, const Ports& ports);
    void clearParameters() noexcept { parameters.clear(); }

    void setAutoMirrorMidiOut (bool on) noexcept { autoMirrorMidiOut = on; autoMirrorMidiOutSet = true; }
    bool getAutoMirrorMidiOut() const noexcept { return autoMirrorMidiOut; }
    bool hasAutoMirrorMidiOut() const noexcept { return autoMirrorMidiOutSet; }

    /** A "parameters" element with one "parameter" (object, key, value) per port, in order. */
    std::unique_ptr<juce::XmlElement> createParametersXml() const;
    /** Adds the ports of the element's first "parameters" child, a later value of a port winning;
        false (nothing changed) without such a child. */
    bool readParametersXml (const juce::XmlElement& element);

    /** Same preset (by name, id and graph template) and the same ports; the MIDI-out option takes no part. */
    bool operator== (const PresetSettings& other) const;
    bool operator!= (const PresetSettings& other) const { return ! operator== (other); }

private:
    const control::MappingPreset* preset = nullptr;
    Parameters parameters;
    bool autoMirrorMidiOut = false;
    bool autoMirrorMidiOutSet = false;
};

} // namespace mapping
