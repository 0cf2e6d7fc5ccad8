#pragma once

#include "fx/vsp/IIRFilterDesc.h"

#include <atomic>

namespace vsp
{

/** An IIR filter run in place on float blocks, with double coefficients (normalised by a0). It
    belongs to one unit: setDescription, reset, process and release run on that unit's audio
    thread, or anywhere while no block is processed. setDescription allocates only when the
    structure changes; a change of coefficients alone keeps the history, so it does not click. */
class IIRFilter
{
public:
    virtual ~IIRFilter() = default;

    /** Clears the history. */
    virtual void reset() = 0;
    /** Filters in place when ready and not suspended; otherwise leaves the data as it is. A block
        whose output is not finite (a NaN or infinite input) comes out silent and the history
        starts afresh. */
    virtual void process (float* data, int n) = 0;
    /** Ignores a description whose order is not positive or whose coefficients, divided by a0,
        are not all finite. */
    virtual void setDescription (const IIRFilterDesc& description) = 0;
    /** Frees the state; the filter is not ready until the next description. */
    virtual void release() = 0;
    void clearCoefficients() noexcept { coefficients = {}; }

    bool isReady() const noexcept { return ready; }
    int getOrder() const noexcept { return order; }
    /** While set, process passes the data through: a unit sets it on the filters in use before it
        replaces them from another thread. Any thread. */
    void setSuspended (bool shouldBeSuspended) noexcept { suspended.store (shouldBeSuspended, std::memory_order_release); }
    bool isSuspended() const noexcept { return suspended.load (std::memory_order_acquire); }

protected:
    bool ready = false;
    std::atomic<bool> suspended { false };
    int order = -1, coefficientCount = 0;
    std::array<double, IIRFilterDesc::maxCoefficients> coefficients {};
};

} // namespace vsp
