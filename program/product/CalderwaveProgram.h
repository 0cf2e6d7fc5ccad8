#pragma once

#include "program/framework/Program.h"
#include "program/marlowfen/AliasRegistry.h"
#include "program/marlowfen/ZvkLookAndFeel.h"

/** Calderwave's program object: its names, version and folders, its settings and the look of its
    widgets. The main window's content stays empty until the main editor exists. */
class CalderwaveProgram : public program::Program
{
public:
    CalderwaveProgram();
    ~CalderwaveProgram() override;

    /** The framework's options and "version" ('v'), which prints the full name and stops. */
    void declareOptions (program::CommandLineParser& parser) override;
    int main (lube::Properties& options, const lube::Values& arguments) override;
    std::unique_ptr<juce::Component> createMainComponent (juce::DocumentWindow& window) override;

    /** $XDG_CONFIG_HOME/Calderwave (or ~/.config/Calderwave), made private to the user when missing. */
    juce::File getApplicationDataDirectory() override;

    /** "calderwave.settings" in the application-data folder. */
    juce::File getSettingsFileLocation() override;

    /** The user's videos folder, then "Zentrova". */
    juce::File getUserContentDirectory() override;

    void registerSettings() override;
    int initialiseProgram() override;
    void shutdownProgram() override;

    /** $XDG_DATA_HOME/Calderwave (or ~/.local/share/Calderwave), made private to the user when missing. */
    static juce::File getDataDirectory();

private:
    marlowfen_program::AliasRegistry aliasRegistry;
    std::unique_ptr<marlowfen_program::ZvkLookAndFeel> lookAndFeel;
};
