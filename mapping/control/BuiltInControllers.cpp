/*
 * Finds embedded controller files by comparing each path with the model name plus ".mappings".
 */
#include "mapping/control/BuiltInControllers.h"

namespace control
{

juce::StringArray getBuiltInKeyboardControllerNames()
{
    return { "PC QWERTY", "PC AZERTY" };
}

const mapped::EmbeddedFile* findBuiltInController (const juce::String& model)
{
    for (int i = 0; i < mapped::builtInControllerFilesCount; ++i)
        if (juce::String (mapped::builtInControllerFiles[i].path) == model + ".mappings")
            return &mapped::builtInControllerFiles[i];

    // A found entry points into the static table, so callers never own it.
    return nullptr;
}

} // namespace control
