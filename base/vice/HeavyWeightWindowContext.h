#pragma once

#include "base/vice/HeavyWeightWindowComponent.h"

#include <memory>

namespace vice
{

/** What a HeavyWeightWindowComponent keeps of its native window: the window itself and the way
    back from it to the owner, whose top-level peer gives the window's parent and scale. */
class HeavyWeightWindowComponent::HeavyWeightWindowContext
{
public:
    class NativeWindow;

    explicit HeavyWeightWindowContext (HeavyWeightWindowComponent& ownerComponent);
    ~HeavyWeightWindowContext();

    /** The native window's handle, or null when there is none or the server destroyed it. */
    void* getWindowHandle() const;

    HeavyWeightWindowComponent& owner;
    std::unique_ptr<NativeWindow> nativeWindow;

    JUCE_LEAK_DETECTOR (HeavyWeightWindowContext)
};

} // namespace vice
