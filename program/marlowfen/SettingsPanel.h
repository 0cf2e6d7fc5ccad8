#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine
{

/** The Preferences window's content: a row of page buttons over the shown page. A page is the
    editor of the settings group of its name; it is shown when the group is registered and
    available ("Video" always in the video product, empty without a group). Message thread. */
class SettingsPanel : public juce::PreferencesPanel
{
public:
    /** Every possible page, in display order. */
    static const juce::StringArray& pageNames();

    /** The shown page's component ID: this prefix, then the page's name. */
    static constexpr const char* pageIdPrefix = "page:";

    explicit SettingsPanel (settings::SettingsManager& settings);

    juce::Component* createComponentForPage (const juce::String& pageName) override;

    juce::StringArray getShownPages() const { return shownPages; }

private:
    static std::unique_ptr<juce::Drawable> makeIcon (const juce::String& pageName);
    void colourPageButton (const juce::String& buttonText, const juce::Drawable* whiteIcon);

    settings::SettingsManager& settings;
    juce::StringArray shownPages;
};

} // namespace marlowfen_engine
