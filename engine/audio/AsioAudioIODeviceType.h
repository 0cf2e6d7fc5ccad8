#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace pace
{

/** The "ASIO" device type: one device per installed ASIO driver, the same list for inputs and
    outputs. The driver list is read once, when the type is made. Message thread. */
class AsioAudioIODeviceType : public juce::AudioIODeviceType
{
public:
    AsioAudioIODeviceType();

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    juce::String getDefaultDeviceName (bool forInput) const;

private:
    juce::StringArray driverNames, deviceNames;
    bool scanned = false;
};

} // namespace pace
