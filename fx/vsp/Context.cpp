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
DispatchTable table;
} // namespace context

DispatchTable& dispatchTable() noexcept
{
    return context::table;
}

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
    fillPortable (context::table);
    selected = implementation;
    return true;
}

void initialise()
{
    // FFTW's planner is shared by every part of the program that makes plans; from here on it
    // takes its own lock, so plans may be made on any thread.
    fftwf_make_planner_thread_safe();
    auto& context = Context::instance();
    if (! context.select (Context::vendorLibrary))
        context.select (Context::portable);
}

void shutdown()
{
    Context::destroy();
}

#define X(result, name, parameters, arguments) \
    result name parameters { return context::table.name arguments; }
VSP_OPERATIONS
#undef X

} // namespace vsp
