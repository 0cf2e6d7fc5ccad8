#pragma once

#include "mapping/control/ControllerToolbarButton.h"

namespace control
{

/** "x2": a copy of the attached controller under the next free "Model (n)" name. */
class ControllerToolbarDuplicateButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarDuplicateButton (ControllerToolbar& owner);

    /** The model name without a trailing " (n)", n a decimal integer written as it is read. */
    static juce::String baseName (const juce::String& model);
    /** The base name, or with " (1)" to " (99)" the first that no primary controller has. */
    static juce::String freeName (const juce::String& base, const ControllerListBase& list);

protected:
    void perform (core::Ref<Controller> controller, ControllerListBase& list) override;
    void update (const core::Ref<Controller>&, bool present, bool) override { setEnabled (present); }
};

} // namespace control
