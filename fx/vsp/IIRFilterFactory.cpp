/*
 * Designs a description in place before a new filter takes it, and releases a filter before
 * deleting it.
 */
#include "fx/vsp/IIRFilterFactory.h"

#include "fx/vsp/IIRDesign.h"
#include "fx/vsp/IIRFilterGeneric.h"

namespace vsp
{

std::unique_ptr<IIRFilter> IIRFilterFactory::create (IIRFilterDesc* description) const
{
    auto filter = std::make_unique<IIRFilterGeneric>();
    if (description != nullptr)
    {
        // The result needs no check: a failed design with order -1 is ignored by setDescription.
        designIIRFilter (*description);
        filter->setDescription (*description);
    }
    return filter;
}

void IIRFilterFactory::destroy (std::unique_ptr<IIRFilter>& filter) const
{
    if (filter == nullptr)
        return;
    filter->release();
    filter.reset();
}

} // namespace vsp
