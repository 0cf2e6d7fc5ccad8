#include "mapping/mapped/GraphTemplates.h"

namespace mapped
{

juce::String getGraphTemplate (const juce::String& path)
{
    for (int i = 0; i < graphTemplateFilesCount; ++i)
        if (path == graphTemplateFiles[i].path)
            // The templates are the program's own ASCII files, checked by the tests that build them.
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (graphTemplateFiles[i].bytes), graphTemplateFiles[i].size);

    return {};
}

juce::StringArray getGraphTemplatePaths()
{
    juce::StringArray paths;

    for (int i = 0; i < graphTemplateFilesCount; ++i)
        paths.add (graphTemplateFiles[i].path);

    return paths;
}

} // namespace mapped
