#include "midi/presets/MidiGraphTemplates.h"

namespace midi
{

juce::String getMidiGraphTemplate (const juce::String& fileName)
{
    for (int i = 0; i < midiGraphTemplateFilesCount; ++i)
        if (fileName == midiGraphTemplateFiles[i].path)
            // The program's own ASCII files, each built by the preset tests.
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (midiGraphTemplateFiles[i].bytes), midiGraphTemplateFiles[i].size);

    return {};
}

} // namespace midi
