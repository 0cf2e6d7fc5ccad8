/*
 * Keeps a component's native window and passes on its handle, or null without one.
 */
#include "base/vice/HeavyWeightWindowContext.h"
#include "base/vice/HeavyWeightNativeWindow.h"

namespace vice
{

HeavyWeightWindowComponent::HeavyWeightWindowContext::HeavyWeightWindowContext (HeavyWeightWindowComponent& ownerComponent)
    : owner (ownerComponent)
{
}

// Defined here because destroying nativeWindow needs NativeWindow's complete type, which the
// header just forward-declares.
HeavyWeightWindowComponent::HeavyWeightWindowContext::~HeavyWeightWindowContext() = default;

void* HeavyWeightWindowComponent::HeavyWeightWindowContext::getWindowHandle() const
{
    return nativeWindow != nullptr ? nativeWindow->getHandle() : nullptr;
}

} // namespace vice
