/*
 * Keeps the installed module in one process-wide atomic pointer, which install overwrites without
 * deleting the module it replaces.
 */
#include "mapping/midi/CompanionModule.h"

#include <atomic>

namespace midi
{

namespace companion_module
{
    // A function-local static is initialised on first use, so callers do not depend on the
    // initialisation order of other globals.
    std::atomic<CompanionModule*>& installed()
    {
        static std::atomic<CompanionModule*> module { nullptr };
        return module;
    }
} // namespace companion_module

CompanionModule* CompanionModule::getInstalled() noexcept
{
    return companion_module::installed().load();
}

void CompanionModule::install (CompanionModule* module) noexcept
{
    companion_module::installed() = module;
}

} // namespace midi
