#pragma once

#include <string>

namespace test_support
{

/** Sets an environment variable for the life of the object, then puts back what was there.
    For TZ it also makes the C library read the zone again. Tests run one per process, but the
    variable is process-wide: do not use it while other threads read the environment. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* name, const char* value);
    ~ScopedEnvironment();

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::string name, previous;
    bool hadValue;
};

/** The zone of Berlin (daylight saving from the last Sunday of March to the last Sunday of
    October) and the C library's plain time formats ("%m/%d/%y", English names). */
struct BerlinTimeInCLocale
{
    ScopedEnvironment zone { "TZ", "Europe/Berlin" };
    ScopedEnvironment locale { "LC_ALL", "C" };
};

} // namespace test_support
