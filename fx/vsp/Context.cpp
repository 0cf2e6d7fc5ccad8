#include "fx/vsp/Context.h"

#include "fx/vsp/DispatchTable.h"
#include "fx/vsp/Vsp.h"

#include <fftw3.h>

#include <memory>

namespace vsp
{

namespace context
{
std::unique_ptr<Context> current;

DispatchTable portableTable() noexcept
{
    DispatchTable table;
    fillPortable (table);
    return table;
}
} // namespace context

DispatchTable& dispatchTable() noexcept
{
    // Filled with the portable implementation from the first use on, so that an operation called
    // before vsp::initialise (a static object's, a test's) cannot jump through a null entry.
    static DispatchTable table = context::portableTable();
    return table;
}

namespace context
{
// Filled while the program loads, before any thread runs: the first call from the audio thread
// then never waits on the table's one-time set-up.
[[maybe_unused]] const bool tableFilledAtLoad = (dispatchTable(), true);
} // namespace context

Context& Context::instance()
{
    if (context::current == nullptr)
        context::current = std::make_unique<Context>();
    return *context::current;
}

void Context::destroy()
{
    context::current.reset();
}

bool Context::select (int implementation)
{
    if (implementation != portable)
        return false;
    fillPortable (dispatchTable());
    selected = implementation;
    return true;
}

void initialise()
{
    // FFTW's planner is shared by every part of the program that makes plans; from here on it
    // takes its own lock, so plans may be made on any thread.
    fftwf_make_planner_thread_safe();
    auto& context = Context::instance();
    if (context.implementation() != Context::none)
        return; // already filled: rewriting the table would race with its readers
    if (! context.select (Context::vendorLibrary))
        context.select (Context::portable);
}

void shutdown()
{
    Context::destroy();
}

#define X(result, name, parameters, arguments) \
    result name parameters { return dispatchTable().name arguments; }
VSP_OPERATIONS
#undef X

} // namespace vsp
