// Any bytes handed to the tweak-sheet reader: a sheet is read whole or refused, a sheet that reads
// writes back to bytes that read the same, and applying it sets only the tweaks it names.
#include "fx/fx/TweakSheetFiles.h"

#include <cstdint>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

/** "Gain" of one value and "Amount" of two. */
class FuzzTarget : public fx::Tweakable
{
public:
    int getNumTweaks() const override { return 2; }
    const fx::TweakInfo& getTweakInfo (int index) const override
    {
        static const fx::TweakInfo infos[] = { { "Gain", fx::TweakInfo::real, 0, 3, 0.0, 1 }, { "Amount", fx::TweakInfo::real, 0, 3, 0.0, 2 } };
        return juce::isPositiveAndBelow (index, 2) ? infos[index] : getInvalidInfo();
    }
    const fx::Tweak& getTweak (int index) const override { return index == 0 ? static_cast<const fx::Tweak&> (gain) : amount; }
    void setTweak (int index, const fx::Tweak& value) override
    {
        check (index == 0 || index == 1);
        if (index == 0)
            gain.copyFrom (value);
        else
            amount.copyFrom (value);
    }

    fx::MultiTweak<1> gain;
    fx::MultiTweak<2> amount;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    fx::TweakSheetModel model;
    if (! model.read (data, size))
        return 0;
    check (! model.getRecords().empty());
    const auto written = model.write();
    fx::TweakSheetModel again;
    check (again.read (written.getData(), written.getSize()));
    check (again.write() == written);

    FuzzTarget target;
    model.applyTo (target);
    check (std::isfinite (target.gain.getFirstValue()) && std::isfinite (target.amount.getValue (1)));
    return 0;
}
