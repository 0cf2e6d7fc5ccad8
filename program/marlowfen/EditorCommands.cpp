/*
 * Builds the application command list from one static table, turning each row into a JUCE command
 * info in table order. The rows follow the order of the command numbers, which keeps the result
 * increasing, so a new command belongs at the place its number gives it.
 */
#include "program/marlowfen/EditorCommands.h"

#include "control/ControlDescription.h"

namespace marlowfen_program::editor_commands
{

std::vector<juce::ApplicationCommandInfo> describe (bool videoProduct)
{
    struct Row
    {
        juce::CommandID id;
        const char* category;
        const char* shortName;
        const char* description;
    };

    static constexpr Row rows[] = {
        { preferences, "General", "Preferences", "Preferences..." },
        { videoPreferences, "General", "Video preferences", "Video preferences..." },
        { recordingPreferences, "General", "Recording preferences", "Recording preferences..." },
        { about, "General", "About", "About" },
        { faq, "General", "FAQ", "FAQ" },
        { installAsPlugin, "General", "Install as VST plugin", "Install as VST" },
        { locatePlugin, "General", "Locate VST plugin", "Locate VST plugin" },
        { installDefaultPacks, "General", "Install default sample packs", "Install default sample packs" },
        { importPack, "File", "Import Pack/Sample", "Import Pack/Sample" },
        { watchTutorials, "General", "Watch tutorials", "Watch tutorials" },
        { midiPreferences, "General", "MIDI preferences", "MIDI preferences..." },
    };

    std::vector<juce::ApplicationCommandInfo> infos;

    for (const auto& row : rows)
    {
        // Without the video product this row is left out, so the caller gets 10 infos instead of
        // 11.
        if (row.id == watchTutorials && ! videoProduct)
            continue;

        juce::ApplicationCommandInfo info (row.id);
        // setInfo() takes the short name, description and category in that order, while a row
        // starts with the category.
        info.setInfo (row.shortName, row.description, row.category, control::ControlDescription::dontTriggerAlertWindow);

        // commandModifier is Cmd on macOS and Ctrl elsewhere, so the same two keys suit both.
        if (row.id == preferences)
            info.addDefaultKeypress (',', juce::ModifierKeys::commandModifier);
        else if (row.id == importPack)
            info.addDefaultKeypress ('i', juce::ModifierKeys::commandModifier);

        infos.push_back (info);
    }

    return infos;
}

} // namespace marlowfen_program::editor_commands
