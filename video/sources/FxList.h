#pragma once

#include <string>

namespace video
{

/** The FX the user may choose from, as the FX box reads them: each item's shader uri. The skin's
    FX list data source is adapted to this, so the box needs nothing of the skin engine. */
class FxList
{
public:
    virtual ~FxList() = default;
    virtual int getNumItems() const = 0;
    /** Empty for an index out of range. */
    virtual std::string getItemShaderUri (int itemIndex) const = 0;
};

} // namespace video
