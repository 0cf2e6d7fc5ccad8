#pragma once

#include "fx/vsp/IIRFilter.h"

#include <vector>

namespace vsp
{

/** The portable filter: a direct form I of the description's order, or a chain of identical
    second-order sections, in double precision. */
class IIRFilterGeneric final : public IIRFilter
{
public:
    void reset() override;
    void process (float* data, int n) override;
    void setDescription (const IIRFilterDesc& description) override;
    void release() override;

private:
    bool cascaded = false;
    int sectionCount = 0;
    /** Cascade: x1, x2, y1, y2 per section. Direct form: the last order inputs, then the last
        order outputs, newest first. */
    std::vector<double> history;

    void processSections (float* data, int n) noexcept;
    void processDirect (float* data, int n) noexcept;
};

} // namespace vsp
