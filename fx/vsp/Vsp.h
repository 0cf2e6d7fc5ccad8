#pragma once

#include "fx/vsp/Operations.h"

/** The program's signal-processing layer: vector primitives over aligned buffers, called from the
    audio thread and from workers. Each operation calls through a process-wide dispatch table that
    vsp::initialise fills once before any audio object exists; afterwards the table is read-only
    and the operations are reentrant. They never allocate (except the allocate family), lock or
    throw; a null pointer or a count of 0 leaves every buffer as it was. Counts are elements. */
namespace vsp
{

/** Selects the implementation and fills the dispatch table. Message thread, before any other
    thread uses the layer. */
void initialise();
/** Forgets the context; the table keeps its entries. After every audio object is gone. */
void shutdown();

#define X(result, name, parameters, arguments) result name parameters;
VSP_OPERATIONS
#undef X

} // namespace vsp
