#pragma once

namespace vice
{

/** Told by a HeavyWeightWindowComponent where its native window lies and whether it shows.
    The render thread's window owner implements it; both calls come on the message thread. */
class HeavyWeightListener
{
public:
    /** The native window now covers this rectangle, relative to the top-left of the top-level
        window's client area, in unscaled component pixels. */
    virtual void heavyWeightWindowMovedOrResized (void* handle, int x, int y, int width, int height) {}

    virtual void heavyWeightWindowVisibilityChanged (void* handle, bool visible) {}

protected:
    // Listeners are never deleted through this interface.
    ~HeavyWeightListener() = default;
};

} // namespace vice
