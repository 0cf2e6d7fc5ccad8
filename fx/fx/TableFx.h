#pragma once

#include "fx/fx/UnitFx.h"

#include <cmath>
#include <functional>
#include <vector>

namespace fx
{

/** One static tweak of a unit effect: its description, how a normalised value reaches the unit,
    how the unit's value reads back normalised, and its display text. */
template <typename UnitType>
struct TweakRow
{
    TweakInfo info;
    std::function<void (UnitType&, double)> set;
    std::function<double (const UnitType&)> get;
    std::function<juce::String (const UnitType&)> text;
};

/** A unit effect whose static tweaks are a table of rows built once per class. A value that is
    not a number never reaches the unit; others are clamped to 0..1 before their mapping, so no
    mapping indexes past its table. */
template <typename UnitType>
class TableFx : public UnitFx
{
public:
    using Rows = std::vector<TweakRow<UnitType>>;

    TableFx (const juce::String& name, std::unique_ptr<UnitType> unit, const Rows& tweakRows,
             std::unique_ptr<ParametersWrapper> parametersWrapper = nullptr)
        : TableFx (name, *unit, std::move (unit), tweakRows, std::move (parametersWrapper)) {}

    UnitType& getTypedUnit() const noexcept { return typed; }

protected:
    int getNumStaticTweaks() const override { return (int) rows.size(); }
    const TweakInfo& getStaticTweakInfo (int index) const override { return valid (index) ? rows[(size_t) index].info : getInvalidInfo(); }
    const Tweak& getStaticTweak (int index) const override
    {
        if (! valid (index))
            return getInvalidTweak();
        values[(size_t) index].setValue (rows[(size_t) index].get (typed), 0);
        return values[(size_t) index];
    }
    void setStaticTweak (int index, const Tweak& value) override
    {
        const auto x = value.getValue (0);
        if (! valid (index) || std::isnan (x))
            return;
        rows[(size_t) index].set (typed, juce::jlimit (0.0, 1.0, x));
        values[(size_t) index].copyFrom (value);
    }
    juce::String getStaticTweakText (int index, int) const override { return valid (index) ? rows[(size_t) index].text (typed) : juce::String(); }

private:
    TableFx (const juce::String& name, UnitType& unitReference, std::unique_ptr<UnitType>&& unit, const Rows& tweakRows,
             std::unique_ptr<ParametersWrapper> parametersWrapper)
        : UnitFx (name, std::move (unit), std::move (parametersWrapper)), typed (unitReference), rows (tweakRows), values (tweakRows.size())
    {
    }

    bool valid (int index) const noexcept { return juce::isPositiveAndBelow (index, (int) rows.size()); }

    UnitType& typed;
    const Rows& rows;
    mutable std::vector<MultiTweak<1>> values;
};

} // namespace fx
