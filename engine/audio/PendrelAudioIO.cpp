#include "engine/audio/PendrelAudioIO.h"
#include "base/vice/XmlFromOutside.h"

#include "services/settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <thread>

namespace marlowfen_engine
{

namespace pendrel_audio_io
{
juce::CriticalSection singletonLock;
PendrelAudioIO* instance = nullptr;
bool creating = false;

void showAlert (const juce::String& message)
{
    auto* app = juce::JUCEApplicationBase::getInstance();
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            app != nullptr ? app->getApplicationName() : juce::String ("Calderwave"),
                                            message);
}
} // namespace pendrel_audio_io

PendrelAudioIO::PendrelAudioIO (settings::SettingsManager* settingsManager, WarningHandler warningHandler)
    : settings (settingsManager),
      showWarning (warningHandler ? std::move (warningHandler) : WarningHandler (pendrel_audio_io::showAlert))
{
    const auto error = openDefaultDevice();
    if (error.isNotEmpty())
        warnNoDevice (error);
    lastError = error;

    deviceManager.addAudioCallback (this);
    if (settings != nullptr)
        settings->addListener (this);
    retryUnlessOpen();
}

PendrelAudioIO::~PendrelAudioIO()
{
    stopTimer();
    if (settings != nullptr)
        settings->removeListener (this);
    deviceManager.removeAudioCallback (this);
    deviceManager.closeAudioDevice();
}

PendrelAudioIO* PendrelAudioIO::getInstance()
{
    using namespace pendrel_audio_io;
    const juce::ScopedLock sl (singletonLock);
    if (instance == nullptr && ! creating)
    {
        creating = true;
        instance = new PendrelAudioIO();
        creating = false;
    }
    return instance;
}

void PendrelAudioIO::deleteInstance()
{
    using namespace pendrel_audio_io;
    const juce::ScopedLock sl (singletonLock);
    delete instance;
    instance = nullptr;
}

juce::String PendrelAudioIO::initialiseWith (int numInputs, const juce::XmlElement* state)
{
    auto error = deviceManager.initialise (numInputs, 2, state, true);
    // With no server and no sound card the manager reports success and opens nothing.
    if (error.isEmpty() && deviceManager.getCurrentAudioDevice() == nullptr)
        error = "No audio device is available.";
    return error;
}

juce::String PendrelAudioIO::openDefaultDevice()
{
    auto error = initialiseWith (2, nullptr);
    if (error.isNotEmpty())
        error = initialiseWith (0, nullptr);
    return error;
}

void PendrelAudioIO::warnNoDevice (const juce::String& error)
{
    showWarning (TRANS ("Couldn't open an output device!") + "\n\n" + error);
}

juce::String PendrelAudioIO::getLastError() const
{
    return lastError;
}

juce::String PendrelAudioIO::readConfiguration() const
{
    if (settings == nullptr)
        return {};
    // The product's ids lie above 0x80000000, negative as ints: only -1 says the key is unknown.
    const auto id = settings->getIdForKey (configurationKey);
    return id == -1 ? juce::String() : settings->copyValue (id).getString();
}

void PendrelAudioIO::openConfiguration (const juce::String& xmlText)
{
    if (xmlText.isEmpty())
        return;

    const auto state = vice::parseXmlFromOutside (xmlText);
    if (state == nullptr)
    {
        lastError = "The stored sound card configuration is not valid XML.";
        return;
    }

    // The choice the selector just stored comes back here as a changed setting. The manager would
    // open the device again if its running setup had moved meanwhile (a JACK device's active
    // channels settle a server cycle after it opens), so a running choice is kept as it is.
    if (isRunning (*state))
    {
        lastError.clear();
        return;
    }

    lastError = initialiseWith (2, state.get());
    retryUnlessOpen();
}

bool PendrelAudioIO::isRunning (const juce::XmlElement& state) const
{
    auto* current = deviceManager.getCurrentAudioDevice();
    if (current == nullptr || ! current->isPlaying())
        return false;

    const auto running = deviceManager.createStateXml();
    return running != nullptr && running->isEquivalentTo (&state, false);
}

void PendrelAudioIO::settingChanged (settings::SettingsManager* manager, int id)
{
    if (manager == settings && settings != nullptr && id == settings->getIdForKey (configurationKey))
        openConfiguration (readConfiguration());
}

void PendrelAudioIO::reopenFromSettings()
{
    const auto stored = readConfiguration();
    if (stored.isNotEmpty())
    {
        openConfiguration (stored);
        return;
    }

    const auto error = openDefaultDevice();
    if (error.isNotEmpty())
        warnNoDevice (error);
    retryUnlessOpen();
}

void PendrelAudioIO::retryUnlessOpen()
{
    if (deviceManager.getCurrentAudioDevice() == nullptr)
    {
        if (! isTimerRunning())
            startTimer (retryIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void PendrelAudioIO::timerCallback()
{
    // The device types list what they found when first asked: a server or card that came since is
    // only seen by a new scan. The performer was told once already; a retry stays quiet.
    for (auto* type : deviceManager.getAvailableDeviceTypes())
        type->scanForDevices();

    const auto stored = readConfiguration();
    if (stored.isNotEmpty())
        openConfiguration (stored);
    else
        lastError = openDefaultDevice();

    retryUnlessOpen();
}

bool PendrelAudioIO::resetToDefaultDevice()
{
    if (openDefaultDevice().isNotEmpty())
        return false;

    if (settings != nullptr)
        if (const auto id = settings->getIdForKey (configurationKey); id != -1)
            settings->setValue (id, settings::PropertyValue (juce::String()));
    return true;
}

juce::AudioIODevice* PendrelAudioIO::getCurrentDevice() const
{
    const juce::ScopedLock sl (lock);
    return device;
}

void PendrelAudioIO::restartDevice()
{
    if (getCurrentDevice() == nullptr)
        return;

    deviceManager.closeAudioDevice();
    deviceManager.restartLastAudioDevice();
    const juce::ScopedLock sl (lock);
    device = deviceManager.getCurrentAudioDevice();
}

void PendrelAudioIO::setCallback (juce::AudioIODeviceCallback* newCallback)
{
    juce::AudioIODevice* running = nullptr;
    bool hasStarted = false;
    {
        const juce::ScopedLock sl (lock);
        running = device;
        hasStarted = started;
    }

    if (newCallback != nullptr && hasStarted)
        newCallback->audioDeviceAboutToStart (running);

    juce::AudioIODeviceCallback* old = nullptr;
    {
        const juce::ScopedLock sl (lock);
        old = callback.exchange (newCallback);
    }
    waitForBlockInProgress();

    if (old != nullptr)
        old->audioDeviceStopped();
}

void PendrelAudioIO::waitForBlockInProgress() const
{
    // A block that began before the exchange may still use the old callback; a later one cannot.
    const auto state = blockState.load();
    if ((state & 1u) != 0)
        while (blockState.load() == state)
            std::this_thread::yield();
}

void PendrelAudioIO::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                       float* const* outputs, int numOutputs, int numSamples,
                                                       const juce::AudioIODeviceCallbackContext& context)
{
    // Odd while a block runs: setCallback waits for that instead of the block waiting for a lock.
    blockState.fetch_add (1);
    if (auto* current = callback.load())
        current->audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
    else
        for (int i = 0; i < numOutputs; ++i)
            if (outputs[i] != nullptr)
                juce::FloatVectorOperations::clear (outputs[i], numSamples);
    blockState.fetch_add (1);
}

void PendrelAudioIO::audioDeviceAboutToStart (juce::AudioIODevice* newDevice)
{
    const juce::ScopedLock sl (lock);
    started = true;
    device = newDevice;
    if (auto* current = callback.load())
        current->audioDeviceAboutToStart (newDevice);
}

void PendrelAudioIO::audioDeviceStopped()
{
    const juce::ScopedLock sl (lock);
    if (auto* current = callback.load())
        current->audioDeviceStopped();
    device = nullptr;
}

} // namespace marlowfen_engine
