#include "program/marlowfen/AudioSettingsGroup.h"

#include "engine/audio/PendrelAudioIO.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace marlowfen_program
{

/** The selector on a light grey ground. */
class AudioSettingsGroup::Page : public juce::Component, private juce::ChangeListener
{
public:
    Page (settings::SettingsManager& settingsManager, marlowfen_engine::PendrelAudioIO& audioDevice)
        : settings (settingsManager), audio (audioDevice),
          selector (rescanned (audio.getDeviceManager()), 0, 2, 2, 2, false, false, true, true)
    {
        selector.setName ("audioDeviceSelector");
        addAndMakeVisible (selector);
        audio.getDeviceManager().addChangeListener (this);
        setSize (600, 400);
    }

    ~Page() override { audio.getDeviceManager().removeChangeListener (this); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (237, 237, 237)); }
    void resized() override { selector.setBounds (getLocalBounds().reduced (4)); }

private:
    /** The manager with its device lists brought up to date: a server started after the program
        (JACK) is offered once the page opens. */
    static juce::AudioDeviceManager& rescanned (juce::AudioDeviceManager& manager)
    {
        for (auto* type : manager.getAvailableDeviceTypes())
            type->scanForDevices();

        return manager;
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        auto& manager = audio.getDeviceManager();

        // A device that did not open keeps the last one that did as the stored choice. (The audio
        // device's own error text tells of its own opens only, not of the selector's.)
        if (manager.getCurrentAudioDevice() == nullptr)
            return;

        const auto state = manager.createStateXml();
        settings.setValue (marlowfen_engine::MarlowfenSettingsProvider::soundcardConfiguration,
                           settings::PropertyValue (state != nullptr ? state->toString() : juce::String()));
    }

    settings::SettingsManager& settings;
    marlowfen_engine::PendrelAudioIO& audio;
    juce::AudioDeviceSelectorComponent selector;
};

AudioSettingsGroup::AudioSettingsGroup (settings::SettingsManager& manager, std::function<marlowfen_engine::PendrelAudioIO*()> device)
    : SettingsGroup ("Audio"), settings (manager), audio (std::move (device))
{
}

std::unique_ptr<juce::Component> AudioSettingsGroup::createComponent()
{
    auto* device = audio();
    return device != nullptr ? std::make_unique<Page> (settings, *device) : nullptr;
}

} // namespace marlowfen_program
