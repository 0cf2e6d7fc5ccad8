#pragma once

#include "fx/fx/curves/Curve.h"

#include <array>
#include <cmath>

namespace fx
{

/** A curve whose settings are K two-channel tweaks described by a static table: it hands them out
    by index, and stores a new value channel by channel after the curve's own clamp. A value that
    is not a number leaves that channel as it was. */
template <int K>
class TweakedCurve : public Curve
{
public:
    int getNumTweaks() const override { return K; }
    const TweakInfo& getTweakInfo (int index) const override { return juce::isPositiveAndBelow (index, K) ? infos()[(size_t) index] : getInvalidInfo(); }
    const Tweak& getTweak (int index) const override { return juce::isPositiveAndBelow (index, K) ? values[(size_t) index] : getInvalidTweak(); }

    void setTweak (int index, const Tweak& value) override
    {
        if (! juce::isPositiveAndBelow (index, K))
            return;
        for (int c = 0; c < juce::jmin (numChannels, value.getNumValues()); ++c)
        {
            const auto v = value.getValue (c);
            if (! std::isnan (v))
                values[(size_t) index].setValue (clampValue (index, v, c), c);
        }
        notifyChanged();
    }

protected:
    /** The static descriptions, one per tweak. */
    virtual const std::array<TweakInfo, K>& infos() const = 0;
    /** The value that a channel of tweak index may hold. */
    virtual double clampValue (int index, double value, int channel) const = 0;
    double get (int index, int channel) const noexcept { return values[(size_t) index].getValue (channel); }

    static TweakInfo describe (const char* name, int kind, double defaultValue) { return { name, kind, 0, 3, defaultValue, numChannels }; }

    std::array<MultiTweak<numChannels>, K> values;
};

} // namespace fx
