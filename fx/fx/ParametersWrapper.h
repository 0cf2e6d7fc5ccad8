#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace fx
{

/** One parameter of an effect as its wrapper lists it. */
struct ParameterInfo
{
    juce::String name;
    bool isTime = false;
    /** Normalised 0..1. */
    double defaultValue = 0.0;
};

/** The adapter between an effect's parameters and its unit's setters: what the tempo-sync and
    polling machinery need to know, and a direct way to set a parameter. Same thread as the
    effect's tweaks. */
class ParametersWrapper
{
public:
    virtual ~ParametersWrapper() = default;

    bool hasTimeParameters() const
    {
        const auto list = getParameters();
        return std::any_of (list.begin(), list.end(), [] (const ParameterInfo& p) { return p.isTime; });
    }
    /** A tweak must be read back from the audio thread (the effect gets a poller). */
    virtual bool needsPolling() const { return false; }
    virtual std::vector<ParameterInfo> getParameters() const = 0;
    int getNumParameters() const { return (int) getParameters().size(); }
    /** True, and the range in ms, for a time parameter. */
    virtual bool getTimeRange (int index, double& minimumMs, double& maximumMs) const = 0;
    /** Sets the unit's parameter: in its natural unit (ms for a time) or, when normalised is set,
        through the same mapping as the effect's own tweak. */
    virtual void setParameter (int index, double value, bool normalised) = 0;
};

} // namespace fx
