/*
 * Keeps a list of child windows and passes each new native handle on to them. The list holds plain
 * pointers it does not own, so a child must be removed before it is destroyed.
 */
#include "maquillage/widgets/StylableHeavyWeightWindowComponent.h"

namespace maquillage
{

StylableHeavyWeightWindowComponent::StylableHeavyWeightWindowComponent()
    : vice::HeavyWeightWindowComponent (true)
{
}

void StylableHeavyWeightWindowComponent::addNativeHandle (juce::pointer_sized_int childWindow)
{
    // The number is cast back unchecked and must be the address of a ChildWindow, or 0, which is
    // ignored.
    addChildWindow (reinterpret_cast<ChildWindow*> (childWindow));
}

void StylableHeavyWeightWindowComponent::removeNativeHandle (juce::pointer_sized_int childWindow)
{
    removeChildWindow (reinterpret_cast<ChildWindow*> (childWindow));
}

void StylableHeavyWeightWindowComponent::addChildWindow (ChildWindow* child)
{
    if (child != nullptr)
        childWindows.add (child);
}

void StylableHeavyWeightWindowComponent::removeChildWindow (ChildWindow* child)
{
    childWindows.removeFirstMatchingValue (child);
}

void StylableHeavyWeightWindowComponent::invokeMethod (const juce::String& method, const juce::String& argument)
{
    if (method == "setAcceptFileDrag")
        setAcceptsFileDrag (argument.isEmpty() || argument == "true");
}

void StylableHeavyWeightWindowComponent::nativeWindowCreated (void* handle)
{
    vice::HeavyWeightWindowComponent::nativeWindowCreated (handle);

    // Children registered later are not told of this handle here.
    for (auto* child : childWindows)
        child->nativeHandleChanged (handle);
}

} // namespace maquillage
