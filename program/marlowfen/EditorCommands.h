#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace marlowfen_program
{

/** The main editor's application commands: what the menus, the keys and the control centre name.
    The numbers are stored in users' key and controller mappings, so they never change. */
namespace editor_commands
{
    enum : juce::CommandID
    {
        preferences = 0x20001,
        videoPreferences = 0x20002,
        recordingPreferences = 0x20003,
        about = 0x20004,
        faq = 0x20005,
        installAsPlugin = 0x20006,
        locatePlugin = 0x20007,
        installDefaultPacks = 0x20008,
        importPack = 0x20009,
        watchTutorials = 0x2000a,
        midiPreferences = 0x2000b
    };

    /** Every declared command in increasing order, none of which sounds an alert; "Watch tutorials"
        only in the video product. Preferences and Import come with their usual keys. */
    std::vector<juce::ApplicationCommandInfo> describe (bool videoProduct);
} // namespace editor_commands

} // namespace marlowfen_program
