#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace settings
{

/** A step that rewrites the stored properties of an older version before any setting is registered.
    The base changes nothing. */
class SettingsUpgrader
{
public:
    virtual ~SettingsUpgrader() = default;

    /** Whether the stored properties come from a version that needs the upgrade. */
    virtual bool needsUpgrade (const juce::PropertiesFile&) const { return false; }

    /** Rewrites properties; answers whether it changed any. */
    virtual bool upgrade (juce::PropertiesFile&) { return false; }
};

} // namespace settings
