// A JUCE window of the program's size beside a JACK client that plays silence, and nothing else:
// the memory any such program holds (the toolkit, the X connection, the sound server's shared
// memory), measured beside the program so that its own share can be told from the floor beneath it.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace bare_jack_window
{

class Silence : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        for (int channel = 0; channel < numOutputs; ++channel)
            if (outputs[channel] != nullptr)
                juce::FloatVectorOperations::clear (outputs[channel], numSamples);
    }

    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};

class Application : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Bare JACK window"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise (const juce::String&) override
    {
        devices.setCurrentAudioDeviceType ("JACK", true);
        const auto error = devices.initialiseWithDefaultDevices (0, 2);
        if (error.isNotEmpty() || devices.getCurrentAudioDevice() == nullptr)
        {
            std::fprintf (stderr, "no JACK device: %s\n", error.toRawUTF8());
            setApplicationReturnValue (1);
            quit();
            return;
        }
        devices.addAudioCallback (&silence);

        window = std::make_unique<juce::DocumentWindow> (getApplicationName(), juce::Colours::darkgrey, juce::DocumentWindow::allButtons);
        window->setUsingNativeTitleBar (true);
        window->centreWithSize (1280, 800);
        window->setVisible (true);
    }

    void shutdown() override
    {
        devices.removeAudioCallback (&silence);
        devices.closeAudioDevice();
        window.reset();
    }

private:
    juce::AudioDeviceManager devices;
    Silence silence;
    std::unique_ptr<juce::DocumentWindow> window;
};

} // namespace bare_jack_window

START_JUCE_APPLICATION (bare_jack_window::Application)
