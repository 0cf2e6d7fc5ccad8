#pragma once

#include "services/settings/SettingsListener.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>

namespace settings { class SettingsManager; }

namespace marlowfen_engine
{

/** The process-wide owner of the audio device manager (JACK and ALSA device types). It is the one
    callback registered with the device manager and forwards every device block, without a lock
    of its own, to one attached callback; with none attached the device gets silence. It reopens the
    device when the stored configuration ("soundcardConfiguration") changes.

    When no output device opens at all it shows "Couldn't open an output device!" with the device
    manager's error once, keeps running without a device and tries the chosen device (the stored
    configuration, else the default) again every retryIntervalMs until one opens: a JACK server
    started after the program is picked up without the performer's help. Message thread, except
    the device callbacks. */
class PendrelAudioIO : public juce::AudioIODeviceCallback,
                       public settings::SettingsListener,
                       private juce::Timer
{
public:
    /** Shows a warning text to the user; the default opens an asynchronous alert window. */
    using WarningHandler = std::function<void (const juce::String& message)>;

    /** Opens the default device. The settings manager (may be null) is listened to for
        "soundcardConfiguration"; it must outlive this object. */
    explicit PendrelAudioIO (settings::SettingsManager* settings = nullptr, WarningHandler showWarning = {});
    ~PendrelAudioIO() override;

    /** The singleton, created on first use; null while it is being created. */
    static PendrelAudioIO* getInstance();
    static void deleteInstance();

    /** Attaches the callback that receives the device blocks (null detaches). The new callback is
        told about a running device before it gets blocks; the old one is told it stopped once no
        block uses it any more (a block in progress is waited for). */
    virtual void setCallback (juce::AudioIODeviceCallback* newCallback);
    /** Opens the default device; on success clears the stored configuration. */
    virtual bool resetToDefaultDevice();
    virtual juce::AudioIODevice* getCurrentDevice() const;
    virtual juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }
    virtual void reopenFromSettings();
    virtual void restartDevice();

    /** The error of the last open that stored one; empty when the device opened. */
    juce::String getLastError() const;
    /** Whether no device is open and the chosen one is being tried again. Message thread. */
    bool isWaitingForDevice() const { return isTimerRunning(); }

    static constexpr int retryIntervalMs = 1000;

    /** Opens the device state stored as XML text; an empty text leaves the device alone. */
    void openConfiguration (const juce::String& xmlText);

    void settingChanged (settings::SettingsManager* manager, int id) override;

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    static constexpr const char* configurationKey = "soundcardConfiguration";

private:
    settings::SettingsManager* settings;
    WarningHandler showWarning;
    juce::AudioDeviceManager deviceManager;
    juce::CriticalSection lock;   // device, started and changes of the callback; never per block
    bool started = false;
    juce::AudioIODevice* device = nullptr;
    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };
    std::atomic<std::uint32_t> blockState { 0 };   // odd while a device block runs
    juce::String lastError;

    /** Opens the default device with inputs, then without; returns the error, empty on success. */
    juce::String openDefaultDevice();
    juce::String initialiseWith (int numInputs, const juce::XmlElement* state);
    juce::String readConfiguration() const;
    bool isRunning (const juce::XmlElement& state) const;
    void warnNoDevice (const juce::String& error);
    /** Starts the retries while no device is open, and ends them once one is. */
    void retryUnlessOpen();
    void timerCallback() override;
    void waitForBlockInProgress() const;

    JUCE_DECLARE_NON_COPYABLE (PendrelAudioIO)
};

} // namespace marlowfen_engine
