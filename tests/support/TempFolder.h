#pragma once

#include <juce_core/juce_core.h>

namespace test_support
{

/** Makes a new, empty folder "<prefix>XXXXXX" in the temporary folder with mkdtemp, so tests that
    ctest runs in parallel processes never pick the same one. The caller deletes it. */
juce::File createUniqueTempFolder (const juce::String& prefix);

} // namespace test_support
