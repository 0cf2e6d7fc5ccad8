#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace marlowfen_program
{

/** What the About window shows over its picture: the version in the top-right corner, the notices in
    a read-only text box, and under them the switch that allows sending anonymous usage data with
    its label. Message thread. */
class AboutComponent : public juce::Component
{
public:
    struct Texts
    {
        juce::String about, version, anonymousData;
    };

    /** The text box and the switch's row share textArea; the switch is the setting's own editor. */
    AboutComponent (juce::Rectangle<int> textArea, const Texts& texts, std::unique_ptr<juce::Component> anonymousDataSwitch);
    ~AboutComponent() override;

    void resized() override;

private:
    juce::Label versionLabel;
    juce::TextEditor aboutTextBox;
    const juce::Rectangle<int> textArea;
    juce::Label anonymousDataLabel { "sendAnonymousDataLabel" };
    std::unique_ptr<juce::Component> anonymousDataSwitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};

} // namespace marlowfen_program
