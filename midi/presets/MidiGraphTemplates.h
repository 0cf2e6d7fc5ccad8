#pragma once

#include "mapping/mapped/GraphTemplates.h"

namespace midi
{

using mapped::EmbeddedFile;

/** The chip-graph templates of the built-in MIDI presets, by file name ("Trigger Button.xml"). */
extern const EmbeddedFile midiGraphTemplateFiles[];
extern const int midiGraphTemplateFilesCount;

/** The template's text; empty for a name without template. */
juce::String getMidiGraphTemplate (const juce::String& fileName);

} // namespace midi
