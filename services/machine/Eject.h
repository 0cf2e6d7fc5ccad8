#pragma once

#include "services/machine/Volume.h"

#include <functional>

namespace machine
{

/** How an eject went: whether the device was unmounted and ejected, and if not, why. */
struct EjectResult
{
    bool ejected = false;
    juce::String reason;
};

/** Unmounts the volume and ejects its drive through udisks2 on the system bus (or the bus at that
    D-Bus address), on the calling thread, and says what really happened. Any thread but the
    message thread: udisks2 may take seconds. */
EjectResult ejectVolumeNow (const Volume& volume, const juce::String& busAddress = {});

/** Ejects on the one-thread eject pool (made by machine::ComputerIdRetriever::start) and tells the
    result on the message thread. Without the pool the result is a failure at once. Message thread. */
void ejectVolume (const Volume& volume, std::function<void (const EjectResult&)> done);

} // namespace machine
