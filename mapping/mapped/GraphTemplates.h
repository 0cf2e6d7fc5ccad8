#pragma once

#include <juce_core/juce_core.h>

namespace mapped
{

/** One built-in graph template, by its path below the templates' folder (backslash separators). */
struct EmbeddedFile
{
    const char* path;
    const unsigned char* bytes;
    int size;
};

/** The built-in graph templates of the presets, sorted by path ("keyboard\\Trigger Button.xml"). */
extern const EmbeddedFile graphTemplateFiles[];
extern const int graphTemplateFilesCount;

/** The template's text; empty for a path without template. */
juce::String getGraphTemplate (const juce::String& path);
/** The paths of every template, in order. */
juce::StringArray getGraphTemplatePaths();

} // namespace mapped
