#pragma once

#include "fx/vsp/IIRFilterDesc.h"

namespace vsp
{

// The parameters of each family of filter types, added to the common description.

/** Types 0 and 1 (Butterworth low- and high-pass): the cut-off frequency in Hz. */
struct IIRBandCutDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    double frequency = 1000.0;
};

/** Types 2 and 3 (resonant low- and high-pass): frequency in Hz and Q. */
struct IIRResoFilterDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    double frequency = 1000.0, q = 0.7071067811865476;
};

/** Type 4 (band-pass with a 0 dB peak): centre frequency in Hz and Q. */
struct IIRBandPassDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    double frequency = 1000.0, q = 1.0;
};

/** Type 5 (peaking): frequency, Q and the gain at the centre as a linear amplitude (positive). */
struct IIRPeakingDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    double frequency = 1000.0, q = 1.0, gain = 1.0;
};

/** Types 6 and 7 (low and high shelf): frequency, Q and the shelf gain (linear, positive). */
struct IIRShelfDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    double frequency = 1000.0, q = 0.7071067811865476, gain = 1.0;
};

/** Type 8: mode 1 is the playback equalisation, any other mode its inverse. */
struct RiaaFilterDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    int mode = 1;
};

/** Type 9: the low-pass before resampling by a ratio. */
struct AntiAliasingFilterDesc : IIRFilterDesc
{
    using IIRFilterDesc::IIRFilterDesc;
    double ratio = 1.0;
};

} // namespace vsp
