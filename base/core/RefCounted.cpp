#include "base/core/RefCounted.h"

#include <cstdio>

namespace core
{

RefCounted::~RefCounted()
{
    // A referenced object is being deleted by hand, or a release was unmatched: say so, nothing more.
    if (count.load() != 0)
    {
        std::fputs ("~RefCounted: count != 0 !!!", stdout);
        std::fflush (stdout);
    }
}

int RefCounted::retain() noexcept
{
    return ++count;
}

bool RefCounted::release() noexcept
{
    // Read while this caller still holds its reference: once the count has dropped, another holder
    // may release the last one and delete the object before this thread looks at it again.
    auto* const currentObserver = observer.load();
    const auto remaining = --count;

    if (remaining == 0)
        return true;

    if (remaining == 1 && currentObserver != nullptr)
        currentObserver->onlyOneReferenceLeft (*this);

    return false;
}

} // namespace core
