#pragma once

#include "program/framework/SingleInstance.h"
#include "program/marlowfen/MarlowfenProgramer.h"
#include "program/marlowfen/AliasRegistry.h"
#include "program/marlowfen/ZvkLookAndFeel.h"

/** Calderwave's program object: its names, version and folders, its settings and the look of its
    widgets. */
class CalderwaveProgram : public marlowfen_program::MarlowfenProgramer
{
public:
    CalderwaveProgram();
    ~CalderwaveProgram() override;

    /** The framework's options and "version" ('v'), which prints the full name and stops. */
    void declareOptions (program::CommandLineParser& parser) override;
    /** One copy per user: a second copy hands its arguments (relative files made absolute) to the
        running one, which hears each as a second start, and ends with 0. */
    int main (lube::Properties& options, const lube::Values& arguments) override;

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
    std::unique_ptr<program::SingleInstance> singleInstance;
};
