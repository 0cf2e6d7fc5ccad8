#pragma once

#include "control/InputControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The control of an application command: triggering it invokes the JUCE command on its target,
    synchronously. Message thread. */
class ApplicationTriggerInputControl : public TriggerInputControl
{
public:
    ApplicationTriggerInputControl (juce::ApplicationCommandTarget* target, juce::CommandID commandID);

    void trigger() override { invoke(); }

    /** Answers whether the command was performed. A target whose perform dispatches the command back
        to this control (a controllable that does not perform it itself) is not re-entered. */
    bool invoke();

private:
    juce::ApplicationCommandTarget* target;
    juce::CommandID command;
    bool invoking = false;
};

} // namespace control
