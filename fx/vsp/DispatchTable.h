#pragma once

#include "fx/vsp/Operations.h"

namespace vsp
{

/** One function pointer per operation, in operation order; null until an implementation fills
    them. */
struct DispatchTable
{
#define X(result, name, parameters, arguments) result(*name) parameters = nullptr;
    VSP_OPERATIONS
#undef X
};

/** The process-wide table behind the public operations: the portable implementation until
    vsp::initialise selects one. */
DispatchTable& dispatchTable() noexcept;

/** Writes every entry with the portable implementation. */
void fillPortable (DispatchTable& table) noexcept;

} // namespace vsp
