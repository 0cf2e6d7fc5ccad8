#pragma once

#include "program/framework/UpdateMessageComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace program
{

/** The offer of a newer version: its title and description over three buttons, "Download" (result 0,
    Return), "Forget" (1) and "Later" (-1, Escape). Message thread. */
class UpdateAlertWindow : public juce::AlertWindow
{
public:
    enum Choice
    {
        download = 0,
        forget = 1,
        later = -1
    };

    UpdateAlertWindow();
    ~UpdateAlertWindow() override;

    /** Shows the offered version (as the service wrote it) and its description. */
    void setContent (const juce::String& versionText, const juce::String& description);

    /** Shows the offer and waits for the user's choice. */
    static int ask (const juce::String& versionText, const juce::String& description);

private:
    static constexpr int minimumWidth = 400;
    std::unique_ptr<UpdateMessageComponent> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateAlertWindow)
};

} // namespace program
