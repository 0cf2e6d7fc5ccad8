#include "program/marlowfen/AudioSettingsGroup.h"

#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

/** The device list and a line saying what runs. */
class AudioSettingsGroup::Page : public juce::Component, private juce::ChangeListener
{
public:
    Page (settings::SettingsManager& settingsManager, juce::AudioDeviceManager& deviceManager)
        : settings (settingsManager), manager (deviceManager)
    {
        devices.setName ("audioOutputDevice");
        current.setName ("audioDeviceState");
        addAndMakeVisible (title);
        addAndMakeVisible (devices);
        addAndMakeVisible (current);

        for (auto* type : manager.getAvailableDeviceTypes())
        {
            type->scanForDevices();

            for (const auto& name : type->getDeviceNames (false))
            {
                choices.add ({ type->getTypeName(), name });
                devices.addItem (type->getTypeName() + ": " + name, choices.size());
            }
        }

        devices.onChange = [this] { chosen(); };
        manager.addChangeListener (this);
        showCurrent();
        setSize (600, 140);
    }

    ~Page() override { manager.removeChangeListener (this); }

    void resized() override
    {
        auto area = getLocalBounds().reduced (20);
        title.setBounds (area.removeFromTop (24));
        devices.setBounds (area.removeFromTop (28));
        area.removeFromTop (10);
        current.setBounds (area.removeFromTop (24));
    }

private:
    struct Choice
    {
        juce::String type, device;
    };

    void chosen()
    {
        const auto index = devices.getSelectedId() - 1;

        if (! juce::isPositiveAndBelow (index, choices.size()))
            return;

        const auto& choice = choices.getReference (index);
        settings.setValue (marlowfen_engine::MarlowfenSettingsProvider::soundcardConfiguration,
                           settings::PropertyValue (configurationFor (choice.type, choice.device)));
    }

    void showCurrent()
    {
        auto* device = manager.getCurrentAudioDevice();

        if (device == nullptr)
        {
            current.setText (juce::translate ("No sound card is open."), juce::dontSendNotification);
            return;
        }

        for (int i = 0; i < choices.size(); ++i)
            if (choices.getReference (i).type == device->getTypeName() && choices.getReference (i).device == device->getName())
                devices.setSelectedId (i + 1, juce::dontSendNotification);

        current.setText (device->getTypeName() + ": " + device->getName() + ", " + juce::String (device->getCurrentSampleRate(), 0)
                             + " Hz, " + juce::String (device->getCurrentBufferSizeSamples()) + " samples",
                         juce::dontSendNotification);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { showCurrent(); }

    settings::SettingsManager& settings;
    juce::AudioDeviceManager& manager;
    juce::Label title { {}, juce::translate ("Sound card") };
    juce::ComboBox devices;
    juce::Label current;
    juce::Array<Choice> choices;
};

AudioSettingsGroup::AudioSettingsGroup (settings::SettingsManager& manager, std::function<juce::AudioDeviceManager*()> devices)
    : SettingsGroup ("Audio"), settings (manager), deviceManager (std::move (devices))
{
}

std::unique_ptr<juce::Component> AudioSettingsGroup::createComponent()
{
    auto* manager = deviceManager();
    return manager != nullptr ? std::make_unique<Page> (settings, *manager) : nullptr;
}

juce::String AudioSettingsGroup::configurationFor (const juce::String& deviceType, const juce::String& outputDevice)
{
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", deviceType);
    setup.setAttribute ("audioOutputDeviceName", outputDevice);
    // The same device's inputs, as the session listens to the input for its level meters.
    setup.setAttribute ("audioInputDeviceName", outputDevice);
    return setup.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

} // namespace marlowfen_program
