/*
 * Counts the markers alive on each thread, so nested ones keep isActive true until the outermost
 * is destroyed, whatever other threads do.
 */
#include "ombra/DeviceLockedPrepare.h"

namespace ombra
{

namespace device_locked_prepare
{
thread_local int depth = 0;
} // namespace device_locked_prepare

DeviceLockedPrepare::DeviceLockedPrepare() noexcept { ++device_locked_prepare::depth; }
DeviceLockedPrepare::~DeviceLockedPrepare() { --device_locked_prepare::depth; }

bool DeviceLockedPrepare::isActive() noexcept { return device_locked_prepare::depth > 0; }

} // namespace ombra
