/*
 * Keeps one environment object for the whole process and derives the library's folders from it on
 * each call, so setEnvironment moves them all at once. The folders are only named here, not
 * created.
 */
#include "samples/LibraryEnvironment.h"

namespace samples
{

namespace library_environment_cpp
{
// A function-local static is built on first use, whatever the initialisation order of other files.
LibraryEnvironment& environment()
{
    static LibraryEnvironment instance;
    return instance;
}
} // namespace library_environment_cpp

const LibraryEnvironment& getEnvironment()
{
    return library_environment_cpp::environment();
}

void setEnvironment (const LibraryEnvironment& newEnvironment)
{
    library_environment_cpp::environment() = newEnvironment;
}

juce::File getSamplesFolder()
{
    return getEnvironment().userContentDirectory.getChildFile ("Samples");
}

juce::File getSampleArtworkFolder()
{
    return getSamplesFolder().getChildFile ("_artworks");
}

juce::File getRecordingsFolder()
{
    return getEnvironment().userContentDirectory.getChildFile ("Recordings");
}

juce::File getRecordingArtworkFolder()
{
    return getRecordingsFolder().getChildFile ("_artworks");
}

} // namespace samples
