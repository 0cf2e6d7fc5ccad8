#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace maquillage
{

/** What a script's fileChooser asks for. */
struct ScriptFileChoice
{
    juce::String title;
    juce::File startLocation;
    juce::String patterns; ///< wildcards separated by semicolons
};

/** Shows a file chooser for one existing file and later calls chosen once with the file, or with
    juce::File() when cancelled. Message thread. */
using ScriptFileChooser = std::function<void (const ScriptFileChoice& choice, std::function<void (const juce::File&)> chosen)>;

/** Replaces the chooser that scripts open (JUCE's by default, also after setting a null one), so
    that a test or an embedding can answer it. Message thread. */
void setScriptFileChooser (ScriptFileChooser chooser);

/** Opens the current chooser. Message thread. */
void chooseScriptFile (const ScriptFileChoice& choice, std::function<void (const juce::File&)> chosen);

} // namespace maquillage
