#pragma once

namespace core
{

/** The base layer's start-up hook: the application shell calls it just before it runs the message
    loop. The layer has nothing to set up at present. */
inline void initialise() noexcept {}

/** The base layer's shut-down hook: the application shell calls it right after the message loop
    returns. The layer has nothing to tear down at present. */
inline void shutdown() noexcept {}

} // namespace core
