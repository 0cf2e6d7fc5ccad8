#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace program
{

/** The body of the update alert: "<version> update available" in bold, then the service's
    description, wrapped to the alert's width. Message thread. */
class UpdateMessageComponent : public juce::Component
{
public:
    /** The version text as the service wrote it; the alert-window font of the look and feel. */
    UpdateMessageComponent (const juce::String& versionText, const juce::String& description, const juce::Font& font, int width);

    /** "1.5.0 Beta 2 (64bits) update available": the offered version with its full stage name. */
    static juce::String makeTitle (const juce::String& versionText);

    const juce::TextLayout& getLayout() const noexcept { return layout; }

    void paint (juce::Graphics& g) override;

private:
    juce::TextLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateMessageComponent)
};

} // namespace program
