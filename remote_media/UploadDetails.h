#pragma once

#include <juce_core/juce_core.h>

namespace remote_media
{

/** What one upload sends: the part every site shares. The sites' own details extend it. */
struct UploadDetails
{
    juce::String title;
    juce::File file;
    /** Show the progress window while the upload runs. */
    bool showProgress = true;
    /** Show the result dialog when it ended. */
    bool showResult = true;
};

} // namespace remote_media
