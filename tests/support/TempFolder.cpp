/*
 * Creates the folder through mkdtemp(); a failure marks the current test as failed and returns an
 * empty File.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_support
{

juce::File createUniqueTempFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    std::string pattern = base.getChildFile (prefix + "XXXXXX").getFullPathName().toStdString();

    // mkdtemp() replaces the six X's in place, so the buffer must be writable and afterwards holds
    // the real path.
    if (mkdtemp (pattern.data()) == nullptr)
    {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return {};
    }

    return juce::File (juce::String (pattern));
}

} // namespace test_support
