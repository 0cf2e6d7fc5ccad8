#pragma once

#include "mapping/mapped/GraphTemplates.h"

namespace mapped
{

/** The mapping files of the built-in controllers ("PC QWERTY.mappings", "PC AZERTY.mappings"). */
extern const EmbeddedFile builtInControllerFiles[];
extern const int builtInControllerFilesCount;

} // namespace mapped

namespace control
{

/** The built-in keyboard controllers in the order the program lists them: PC QWERTY, then PC AZERTY. */
juce::StringArray getBuiltInKeyboardControllerNames();
/** The mapping text of a built-in controller by model name; null bytes for an unknown name. */
const mapped::EmbeddedFile* findBuiltInController (const juce::String& model);

} // namespace control
