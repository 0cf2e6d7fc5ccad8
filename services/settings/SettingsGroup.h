#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** A block of structured state (the sound card set-up, key mappings...) that stores itself in the
    settings file and may bring its own preferences page. Looked up by name. */
class SettingsGroup
{
public:
    explicit SettingsGroup (const juce::String& groupName) : name (groupName) {}
    virtual ~SettingsGroup() = default;

    const juce::String& getName() const noexcept { return name; }

    /** The group's editor component, or null. */
    virtual std::unique_ptr<juce::Component> createComponent() = 0;

    virtual void save (juce::PropertySet&) {}
    virtual void saveDefaults (juce::PropertySet&) {}
    virtual void load (const juce::PropertySet&) {}
    virtual bool isAvailable() const { return true; }

private:
    juce::String name;

    JUCE_DECLARE_NON_COPYABLE (SettingsGroup)
};

} // namespace settings
