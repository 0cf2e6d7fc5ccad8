#pragma once

namespace ombra
{

/** Marks the thread that makes one as preparing processors inside an audio device's callback
    lock, where the device waits for every prepare to return: a part that takes long to make what
    it plays with (a time-stretching kit, tens of milliseconds) has it made on a worker instead,
    and plays silence until it is there. Prepares anywhere else make everything before they return.

    Made by the device host around the prepares of a device start. The thread making it. */
class DeviceLockedPrepare
{
public:
    DeviceLockedPrepare() noexcept;
    ~DeviceLockedPrepare();

    DeviceLockedPrepare (const DeviceLockedPrepare&) = delete;
    DeviceLockedPrepare& operator= (const DeviceLockedPrepare&) = delete;

    /** Whether the calling thread prepares inside a device's callback lock. */
    static bool isActive() noexcept;
};

} // namespace ombra
