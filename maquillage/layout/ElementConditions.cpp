/*
 * Decides from condition texts and feature attributes whether a skin element takes part, asking
 * the global feature list and a stored reader of the video setting.
 */
#include "maquillage/layout/ElementConditions.h"

#include "services/features/Features.h"

namespace maquillage
{

namespace ElementConditionsHelpers
{

// Returned by reference so that setVideoActivationReader can replace it; it starts empty.
VideoActivationReader& videoActivationReader()
{
    static VideoActivationReader reader;
    return reader;
}

bool isFeatureEnabled (const juce::String& name)
{
    return program::Features::getGlobal().isEnabled (name);
}

} // namespace ElementConditionsHelpers

void setVideoActivationReader (VideoActivationReader reader)
{
    ElementConditionsHelpers::videoActivationReader() = std::move (reader);
}

bool isConditionTrue (const juce::String& condition)
{
    using namespace ElementConditionsHelpers;

    if (condition == "linux")
        return true;

    if (condition == "plugin-video")
    {
        const auto& readVideoSetting = videoActivationReader();
        // The null test comes before the call because an empty std::function throws when called.
        return isFeatureEnabled ("PluginSupport") && readVideoSetting != nullptr && readVideoSetting();
    }

    const auto negated = condition.startsWithIgnoreCase ("!feature=");

    if (negated || condition.startsWithIgnoreCase ("feature="))
    {
        // Drops the prefix in any letter case: "!feature=Video" leaves "Video" with negated true,
        // so the result is true when that feature is off.
        const auto name = condition.fromFirstOccurrenceOf ("feature=", false, true);
        return isFeatureEnabled (name) != negated;
    }

    return false;
}

bool isElementEnabled (const juce::XmlElement& element)
{
    // An absent attribute puts no demand on the element; with both present, both tests must pass.
    if (element.hasAttribute ("feature") && ! isConditionTrue ("feature=" + element.getStringAttribute ("feature")))
        return false;

    return ! (element.hasAttribute ("notFeature") && isConditionTrue ("feature=" + element.getStringAttribute ("notFeature")));
}

} // namespace maquillage
