#pragma once

#include "fx/vsp/IIRFilterFactory.h"
#include "fx/vsp/NoiseGeneratorFactory.h"

namespace vsp
{

/** The one signal-processing context of the process: which implementation fills the dispatch
    table, and the factories of filters and noise generators that belong to it. */
class Context
{
public:
    enum Implementation { none = -1, portable = 0, vendorLibrary = 1 };

    /** The context, made on first use (not locked: the first use is vsp::initialise). */
    static Context& instance();
    /** Frees the context, when there is one. */
    static void destroy();

    /** Fills the dispatch table with an implementation. 0 is the portable one; 1, the vendor
        library, is not part of this build and so fails, as does any other number; failure leaves
        the table as it was. */
    bool select (int implementation);
    int implementation() const noexcept { return selected; }

    IIRFilterFactory& filterFactory() noexcept { return filters; }
    NoiseGeneratorFactory& noiseFactory() noexcept { return noise; }

private:
    int selected = none;
    IIRFilterFactory filters;
    NoiseGeneratorFactory noise;
};

} // namespace vsp
