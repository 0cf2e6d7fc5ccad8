#pragma once

#include "fx/vsp/IIRFilter.h"

#include <memory>

namespace vsp
{

/** Makes the filters of the selected implementation. Not before vsp::initialise. */
class IIRFilterFactory
{
public:
    /** A filter set to the description after designing it, or a filter that is not ready yet
        (without a description). Allocates: not on the audio thread. */
    std::unique_ptr<IIRFilter> create (IIRFilterDesc* description = nullptr) const;
    /** Hands an already designed description to the filter. */
    void update (IIRFilter& filter, const IIRFilterDesc& description) const { filter.setDescription (description); }
    /** Releases and deletes the filter; an empty holder is left alone. */
    void destroy (std::unique_ptr<IIRFilter>& filter) const;
};

} // namespace vsp
