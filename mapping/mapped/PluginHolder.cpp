#include "mapping/mapped/PluginHolder.h"

#include "base/core/LazySingleton.h"

namespace mapped
{

namespace plugin_holder
{
    core::LazySingleton<PluginHolder>& singleton()
    {
        static core::LazySingleton<PluginHolder> holder;
        return holder;
    }
} // namespace plugin_holder

Plugin& PluginHolder::getPlugin (const juce::String& key)
{
    const juce::ScopedLock guard (lock);

    if (key != currentKey)
    {
        plugin = nullptr;
        currentKey = key;
    }

    if (plugin == nullptr)
        plugin = std::make_unique<Plugin>();

    return *plugin;
}

Plugin& PluginHolder::getCurrentPlugin()
{
    const juce::ScopedLock guard (lock);

    if (plugin == nullptr)
        plugin = std::make_unique<Plugin>();

    return *plugin;
}

PluginHolder& PluginHolder::getInstance()
{
    return plugin_holder::singleton().get ([] { return new PluginHolder(); });
}

void PluginHolder::deleteInstance()
{
    plugin_holder::singleton().destroy();
}

} // namespace mapped
