#pragma once

#include "tests/maquillage/scripting/ScriptApiFixture.h"
#include "tests/support/StallMeter.h"

#include <juce_events/juce_events.h>

#include <fstream>
#include <unistd.h>

namespace hostile_script_fixture
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool underSanitizer = true;
#elif defined(__has_feature)
  #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool underSanitizer = true;
  #else
constexpr bool underSanitizer = false;
  #endif
#else
constexpr bool underSanitizer = false;
#endif

/** Skins are untrusted: this fixture runs what a downloaded skin's scripts may do, with a short
    time limit, and watches what the user would notice: a message thread that stops answering,
    and memory that stays taken after the skin is gone. */
class HostileScriptFixture : public script_api_fixture::ScriptApiFixture
{
protected:
    static constexpr int timeLimitMs = 500;

    /** How long a timer on the message thread may go unserved: one script time limit and a
        quarter of a second, with room for a sanitizer's slowness on a busy machine. */
    static constexpr double allowedStallMs = timeLimitMs + 250 + (underSanitizer ? 1500 : 250);

    HostileScriptFixture() { manager().setScriptTimeLimit (timeLimitMs); }

    /** The process's resident memory. */
    static double residentMegabytes()
    {
        std::ifstream statm ("/proc/self/statm");
        double size = 0, resident = 0;
        statm >> size >> resident;
        return resident * (double) ::sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }
};

} // namespace hostile_script_fixture
