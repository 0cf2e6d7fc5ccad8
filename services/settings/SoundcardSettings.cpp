/*
 * Stores the audio device set-up as XML under one key and turns the device manager's change
 * messages into settingChanged calls. The object listens from construction to destruction, with
 * the loading flag muting it while load itself causes the changes.
 */
#include "services/settings/SoundcardSettings.h"
#include "base/vice/XmlFromOutside.h"

#include "services/settings/SettingsManager.h"

namespace settings
{

namespace soundcard_detail
{

const juce::String key ("audioDeviceManager");

} // namespace soundcard_detail

SoundcardSettings::SoundcardSettings (juce::AudioDeviceManager& manager, SettingsManager& target, int inputs, int outputs)
    : SettingsGroup ("Soundcard"), deviceManager (manager), numInputChannels (inputs), numOutputChannels (outputs),
      notifyTarget (target)
{
    deviceManager.addChangeListener (this);
}

SoundcardSettings::~SoundcardSettings()
{
    deviceManager.removeChangeListener (this);
}

void SoundcardSettings::save (juce::PropertySet& set)
{
    // A null state writes nothing, so an entry already in the set stays as it was.
    if (const auto state = deviceManager.createStateXml())
        set.setValue (soundcard_detail::key, state.get());
}

void SoundcardSettings::saveDefaults (juce::PropertySet& set)
{
    set.removeValue (soundcard_detail::key);
}

void SoundcardSettings::load (const juce::PropertySet& set)
{
    const juce::ScopedValueSetter<bool> whileLoading (loading, true);

    // Without a parsed state initialise is not called, and the open device stays in use.
    if (const auto state = vice::parseXmlFromOutside (set.getValue (soundcard_detail::key)))
        deviceManager.initialise (numInputChannels, numOutputChannels, state.get(), true);

    // Change messages are asynchronous: delivered now, while the flag still says they come from loading.
    deviceManager.dispatchPendingMessages();
}

void SoundcardSettings::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! loading)
        notifyTarget.settingChanged();
}

} // namespace settings
