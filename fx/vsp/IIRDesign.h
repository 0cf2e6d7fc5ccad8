#pragma once

#include "fx/vsp/IIRFilterDescs.h"

namespace vsp
{

/** Writes order, structure and coefficients for the description's type (a description of the
    family that the type belongs to). An unknown type, or a description of the wrong family,
    clears the coefficients, sets order -1 and returns false; the equal-loudness types return
    false for a sample rate they have no coefficients for, leaving the coefficients as they were.
    Pure computation that never allocates: any thread. A Butterworth design of a high order in
    direct form is exact only while its poles stay apart (order 8 holds 0.1 dB down to about
    1/50 of the sample rate); the cascade is the form for steep filters at low frequencies. */
bool designIIRFilter (IIRFilterDesc& description);

} // namespace vsp
