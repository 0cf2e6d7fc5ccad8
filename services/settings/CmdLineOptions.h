#pragma once

#include <juce_core/juce_core.h>

namespace settings
{

/** Values given on the command line, by settings key; they replace the settings file's values of
    the same keys. */
class CmdLineOptions : public juce::PropertySet
{
public:
    CmdLineOptions() = default;
};

} // namespace settings
