/*
 * Remembers whether the variable existed as well as its value, so one that was unset is removed
 * again, not left empty.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>
#include <ctime>

namespace test_support
{

ScopedEnvironment::ScopedEnvironment (const char* variable, const char* value) : name (variable)
{
    const char* old = std::getenv (variable);
    hadValue = old != nullptr;
    // Copied before setenv(), which may invalidate the pointer from getenv().
    previous = hadValue ? old : "";
    setenv (variable, value, 1);
    tzset();
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (hadValue)
        setenv (name.c_str(), previous.c_str(), 1);
    else
        unsetenv (name.c_str());

    tzset();
}

} // namespace test_support
