#include "services/machine/Eject.h"

#include "base/vice/TextUtilities.h"
#include "services/machine/ComputerIdRetriever.h"

#include <systemd/sd-bus.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace machine
{

namespace eject
{

const char* const udisks = "org.freedesktop.UDisks2";

/** udisks2's object name of a block device: letters and digits kept, every other byte as _xx. */
juce::String blockObjectPath (const juce::String& blockName)
{
    juce::String path ("/org/freedesktop/UDisks2/block_devices/");

    for (auto* byte = blockName.toRawUTF8(); *byte != 0; ++byte)
    {
        const auto c = (unsigned char) *byte;
        path << (std::isalnum (c) ? juce::String::charToString ((juce::juce_wchar) c) : "_" + juce::String::toHexString ((int) c).paddedLeft ('0', 2));
    }

    return path;
}

juce::String describe (const sd_bus_error& error, int result)
{
    if (sd_bus_error_has_name (&error, "org.freedesktop.DBus.Error.ServiceUnknown"))
        return "udisks2 is not running";

    if (error.message != nullptr)
        return vice::stringFromUtf8 (error.message, std::strlen (error.message));

    return juce::String (std::strerror (-result));
}

/** One udisks2 call without answer but success; empty when it succeeded, else why not. */
juce::String call (sd_bus* bus, const juce::String& path, const char* interface, const char* method)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int result = sd_bus_call_method (bus, udisks, path.toRawUTF8(), interface, method, &error, &reply, "a{sv}", 0);
    const auto failure = result < 0 ? describe (error, result) : juce::String();
    sd_bus_message_unref (reply);
    sd_bus_error_free (&error);
    return failure;
}

sd_bus* connect (const juce::String& address, juce::String& failure)
{
    sd_bus* bus = nullptr;
    int result = 0;

    if (address.isEmpty())
    {
        result = sd_bus_open_system (&bus);
    }
    else if ((result = sd_bus_new (&bus)) >= 0)
    {
        if ((result = sd_bus_set_address (bus, address.toRawUTF8())) >= 0
            && (result = sd_bus_set_bus_client (bus, 1)) >= 0)
            result = sd_bus_start (bus);
    }

    if (result < 0)
    {
        failure = "no system bus: " + juce::String (std::strerror (-result));
        sd_bus_unref (bus);
        return nullptr;
    }

    return bus;
}

} // namespace eject

EjectResult ejectVolumeNow (const Volume& volume, const juce::String& busAddress)
{
    using namespace eject;
    EjectResult outcome;

    if (! volume.getDevice().startsWith ("/dev/"))
    {
        outcome.reason = "not a block device: " + volume.getDevice();
        return outcome;
    }

    sd_bus* bus = connect (busAddress, outcome.reason);

    if (bus == nullptr)
        return outcome;

    const auto block = blockObjectPath (juce::File (volume.getDevice()).getFileName());
    outcome.reason = call (bus, block, "org.freedesktop.UDisks2.Filesystem", "Unmount");

    if (outcome.reason.isEmpty())
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        char* drive = nullptr;
        const int result = sd_bus_get_property_string (bus, udisks, block.toRawUTF8(), "org.freedesktop.UDisks2.Block", "Drive", &error, &drive);

        if (result < 0 || drive == nullptr || std::strcmp (drive, "/") == 0)
            outcome.reason = result < 0 ? describe (error, result) : "the volume has no drive to eject";
        else
            outcome.reason = call (bus, drive, "org.freedesktop.UDisks2.Drive", "Eject");

        free (drive);
        sd_bus_error_free (&error);
    }

    if (outcome.reason.isNotEmpty())
        outcome.reason = "Could not eject " + volume.getRoot().getFullPathName() + ": " + outcome.reason;

    outcome.ejected = outcome.reason.isEmpty();
    sd_bus_flush_close_unref (bus);
    return outcome;
}

void ejectVolume (const Volume& volume, std::function<void (const EjectResult&)> done)
{
    auto* pool = ComputerIdRetriever::getEjectPool();

    if (pool == nullptr)
    {
        done ({ false, "Could not eject " + volume.getRoot().getFullPathName() + ": the storage services are not started" });
        return;
    }

    pool->addJob ([volume, done]
    {
        const auto outcome = ejectVolumeNow (volume);
        juce::MessageManager::callAsync ([done, outcome] { done (outcome); });
    });
}

} // namespace machine
