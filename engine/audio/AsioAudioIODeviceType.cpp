/*
 * Offers the installed ASIO drivers to JUCE as devices. The constructor collects the usable names,
 * scanForDevices() publishes them, and lookups and createDevice() work on the published list, so
 * before a scan there are no devices to find or create.
 */
#include "engine/audio/AsioAudioIODeviceType.h"

#include "base/vice/TextUtilities.h"
#include "engine/audio/AsioAudioIODevice.h"
#include "platform/asio/AsioDriverList.h"

namespace pace
{

AsioAudioIODeviceType::AsioAudioIODeviceType() : juce::AudioIODeviceType ("ASIO")
{
    using platform::asio::DriverList;
    for (const auto& name : DriverList::getInstalled().getNames())
    {
        if (driverNames.size() == DriverList::maxDrivers)
            break;
        // Names come from the system's driver registry: decoded strictly, cut to the field size.
        const auto bytes = name.substr (0, (size_t) DriverList::maxNameBytes);
        // A name that is not valid UTF-8 is left out, including one whose last character was split
        // by the cut.
        if (vice::isStrictlyValidUtf8 (bytes.data(), bytes.size()))
            driverNames.add (vice::stringFromUtf8 (bytes.data(), bytes.size()));
    }
}

void AsioAudioIODeviceType::scanForDevices()
{
    deviceNames = driverNames;
    scanned = true;
}

juce::StringArray AsioAudioIODeviceType::getDeviceNames (bool) const
{
    return deviceNames;
}

int AsioAudioIODeviceType::getDefaultDeviceIndex (bool) const
{
    return 0;
}

int AsioAudioIODeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    // Names are matched with case; null or an unknown device gives -1.
    return device != nullptr ? deviceNames.indexOf (device->getName(), false) : -1;
}

juce::AudioIODevice* AsioAudioIODeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    // The caller owns the new device. The input name is ignored, as one driver serves both
    // directions.
    return deviceNames.contains (outputDeviceName, false) ? new AsioAudioIODevice (outputDeviceName) : nullptr;
}

juce::String AsioAudioIODeviceType::getDefaultDeviceName (bool forInput) const
{
    return deviceNames.isEmpty() ? juce::String() : deviceNames[getDefaultDeviceIndex (forInput)];
}

} // namespace pace
