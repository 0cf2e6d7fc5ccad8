#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSlider.h"

namespace mapping
{

/** RANGE and ON-RANGE: "range begin" and "range end" as normal values, edited as percents (0 to 100,
    from 0 to 100 at first). */
class RangeOptionEditor : public ParameterOptionEditor
{
public:
    explicit RangeOptionEditor (const juce::String& title);

    void storeOptions (Values& options) const override;
    void loadOptions (const Values& options) override;

    ParameterSlider& getBegin() noexcept { return begin; }
    ParameterSlider& getEnd() noexcept { return end; }

private:
    ParameterSlider& begin;
    ParameterSlider& end;
};

} // namespace mapping
