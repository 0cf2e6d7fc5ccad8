/*
 * Connects a live key mapping set with the settings store: mapping changes arrive as change
 * messages and go on to the settings manager, while save and load convert the mappings to and from
 * XML. The loading flag links load with the change callback, so that restoring stored mappings
 * does not itself ask for a save.
 */
#include "services/settings/DefaultKeyboardSettings.h"
#include "base/vice/XmlFromOutside.h"

#include "services/settings/KeyMappingContentComponent.h"
#include "services/settings/SettingsManager.h"

namespace settings
{

namespace default_keyboard_detail
{

// Shared by both save methods and load; under another name, mappings stored earlier would no
// longer be found.
const juce::String key ("keyMappings");

} // namespace default_keyboard_detail

DefaultKeyboardSettings::DefaultKeyboardSettings (juce::KeyPressMappingSet& m, SettingsManager& target)
    : mappings (m), notifyTarget (target)
{
    mappings.addChangeListener (this);
}

DefaultKeyboardSettings::~DefaultKeyboardSettings()
{
    mappings.removeChangeListener (this);
}

std::unique_ptr<juce::Component> DefaultKeyboardSettings::createComponent()
{
    return std::make_unique<KeyMappingContentComponent> (mappings);
}

void DefaultKeyboardSettings::save (juce::PropertySet& set)
{
    if (const auto xml = mappings.createXml (true))
        set.setValue (default_keyboard_detail::key, xml.get());
}

void DefaultKeyboardSettings::saveDefaults (juce::PropertySet& set)
{
    // Works on a separate set, so the reset leaves the user's live mappings alone and this object,
    // which listens to the live set, hears nothing of it.
    juce::KeyPressMappingSet defaults (mappings);
    defaults.resetToDefaultMappings();

    if (const auto xml = defaults.createXml (true))
        set.setValue (default_keyboard_detail::key, xml.get());
}

void DefaultKeyboardSettings::load (const juce::PropertySet& set)
{
    const juce::ScopedValueSetter<bool> whileLoading (loading, true);

    if (const auto xml = vice::parseXmlFromOutside (set.getValue (default_keyboard_detail::key)))
        mappings.restoreFromXml (*xml);

    // Change messages are asynchronous: delivered now, while the flag still says they come from loading.
    mappings.dispatchPendingMessages();
}

void DefaultKeyboardSettings::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! loading)
        notifyTarget.settingChanged();
}

} // namespace settings
