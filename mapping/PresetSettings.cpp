/*
 * Holds a preset pointer and the option values that go with it, stored as text by object name and
 * then by key. The values travel to and from XML as a flat list of entries, while the preset
 * itself is not part of that XML. Name, id and graph template are asked of the preset on each
 * call, with empty results when there is none.
 */
#include "mapping/PresetSettings.h"

#include "mapping/MappingPreset.h"

namespace mapping
{

void PresetSettings::setParameters (const Parameters& newParameters)
{
    if (&newParameters != &parameters)
        parameters = newParameters;
}

PresetSettings::Ports PresetSettings::getObjectParameters (const juce::String& object) const
{
    const auto found = parameters.find (object);
    return found == parameters.end() ? Ports() : found->second;
}

void PresetSettings::setObjectParameters (const juce::String& object, const Ports& ports)
{
    parameters.emplace (object, ports);
}

std::unique_ptr<juce::XmlElement> PresetSettings::createParametersXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("parameters");

    // An object with two ports gives two elements that repeat its name; one without ports writes
    // nothing and so is not there after reading back.
    for (const auto& [object, ports] : parameters)
    {
        for (const auto& [key, value] : ports)
        {
            auto* parameter = element->createNewChildElement ("parameter");
            parameter->setAttribute ("object", object);
            parameter->setAttribute ("key", key);
            parameter->setAttribute ("value", value);
        }
    }

    return element;
}

bool PresetSettings::readParametersXml (const juce::XmlElement& element)
{
    const auto* container = element.getChildByName ("parameters");

    // A missing container leaves the parameters as they were, whereas an empty one counts as read.
    if (container == nullptr)
        return false;

    // When two entries share object and key, the later one wins.
    for (const auto* parameter : container->getChildWithTagNameIterator ("parameter"))
        parameters[parameter->getStringAttribute ("object")][parameter->getStringAttribute ("key")]
            = parameter->getStringAttribute ("value");

    return true;
}

juce::String PresetSettings::getPresetName() const
{
    return preset != nullptr ? preset->getName() : juce::String();
}

lube::Id PresetSettings::getPresetId() const
{
    return preset != nullptr ? preset->getId() : lube::Id();
}

juce::String PresetSettings::getGraphTemplate() const
{
    // The cast gives null both for no preset and for one of another class, so either case yields
    // an empty template.
    const auto* withTemplate = dynamic_cast<const MappingPreset*> (preset);
    return withTemplate != nullptr ? withTemplate->getGraphTemplate() : juce::String();
}

bool PresetSettings::operator== (const PresetSettings& other) const
{
    // Two separate preset objects count as the same when name, id and template all agree; the
    // parameters must match in either case.
    const auto samePreset = preset == other.preset
                         || (preset != nullptr && other.preset != nullptr && preset->getName() == other.preset->getName()
                             && preset->getId() == other.preset->getId() && getGraphTemplate() == other.getGraphTemplate());

    return samePreset && parameters == other.parameters;
}

} // namespace mapping
