#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSlider.h"

namespace mapping
{

/** AUTO-RESET: the "TimeOut" in milliseconds (0 to 5000, 0 at first) after which the value resets. */
class AutoResetOptionEditor : public ParameterOptionEditor
{
public:
    AutoResetOptionEditor();

    void storeOptions (Values& options) const override { options.emplace ("TimeOut", timeOut.getValueText()); }
    void loadOptions (const Values& options) override;

    ParameterSlider& getTimeOut() noexcept { return timeOut; }

private:
    ParameterSlider& timeOut;
};

} // namespace mapping
