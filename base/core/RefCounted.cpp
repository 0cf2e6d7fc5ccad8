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
    const auto remaining = --count;

    if (remaining == 0)
        return true;

    if (remaining == 1)
        if (auto* o = observer.load())
            o->onlyOneReferenceLeft (*this);

    return false;
}

bool RefCounted::releaseUnsynchronised() noexcept
{
    const auto before = count.load (std::memory_order_relaxed);
    count.store (before - 1, std::memory_order_relaxed);
    return before == 1;
}

} // namespace core
