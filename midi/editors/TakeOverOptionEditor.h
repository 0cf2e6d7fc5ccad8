#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterToggleButton.h"

namespace mapping
{

/** TAKE-OVER: the "action" a normal value is set with, "SetNormalTakeOver" (on, the start) or
    "SetNormal" (off). Another action text leaves the switch alone. */
class TakeOverOptionEditor : public ParameterOptionEditor
{
public:
    TakeOverOptionEditor();

    void storeOptions (Values& options) const override;
    void loadOptions (const Values& options) override;

    ParameterToggleButton& getToggle() noexcept { return toggle; }

private:
    ParameterToggleButton& toggle;
};

} // namespace mapping
