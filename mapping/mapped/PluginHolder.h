#pragma once

#include "mapping/mapped/Plugin.h"

#include <memory>

namespace mapped
{

/** Keeps the one "mapped" plugin of the run, made for a key (the folder of the running program).
    Deleted at shut-down after everything that holds graphs. */
class PluginHolder
{
public:
    /** The plugin of the key: made when there is none; a new key replaces the plugin. */
    Plugin& getPlugin (const juce::String& key);
    /** The plugin of the key given last (made for it when there is none): what the presets build on. */
    Plugin& getCurrentPlugin();

    static PluginHolder& getInstance();
    static void deleteInstance();

private:
    juce::CriticalSection lock;
    juce::String currentKey;
    std::unique_ptr<Plugin> plugin;
};

} // namespace mapped
