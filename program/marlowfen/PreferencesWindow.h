#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** The Preferences dialog: a settings panel with a page per settings group, drawn in light and dark
    greys. It keeps its bounds in a setting (x y width height), comes back where it was when that
    place is still on a screen, and shows again the page shown when it last closed (for the rest of
    the run). Closing it saves the settings, tells its listeners and deletes it. Message thread. */
class PreferencesWindow : public juce::DialogWindow, public juce::ChangeBroadcaster
{
public:
    /** saveSettings writes the settings file at once. */
    PreferencesWindow (settings::SettingsManager& settings, std::function<void()> saveSettings);
    ~PreferencesWindow() override;

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

    /** Shows the page of that name, when there is one. */
    void showPage (const juce::String& pageName);
    juce::String getCurrentPage() const;

private:
    void storeBounds();
    void restoreBounds();

    settings::SettingsManager& settings;
    std::function<void()> saveSettings;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;
    bool isBuilding = true;
};

} // namespace marlowfen_program
