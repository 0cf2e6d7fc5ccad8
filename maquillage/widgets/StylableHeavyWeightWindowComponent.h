#pragma once

#include "base/vice/HeavyWeightWindowComponent.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"

namespace maquillage
{

/** The widget of "native" elements: a native child window inside the skin, for content another
    part of the program draws with its own graphics API (a video preview). It tells the child
    windows registered with it about each new native window handle. Message thread only. */
class StylableHeavyWeightWindowComponent : public vice::HeavyWeightWindowComponent,
                                           public ComponentAdditionalBehaviour,
                                           private LiveInstanceCount<StylableHeavyWeightWindowComponent>
{
public:
    /** Something that draws into the native window, told when the window is replaced. */
    class ChildWindow
    {
    public:
        virtual ~ChildWindow() = default;
        virtual void nativeHandleChanged (void* newHandle) = 0;
    };

    StylableHeavyWeightWindowComponent();

    juce::String getTagName() const override { return "native"; }
    bool interceptsMouseClicks() const override { return true; }
    bool needsNativeProxy() const override { return true; }
    void* getNativeWindowHandle() const override { return vice::HeavyWeightWindowComponent::getNativeWindowHandle(); }

    /** The layout engine's form of addChildWindow: the number is the address of a ChildWindow. */
    void addNativeHandle (juce::pointer_sized_int childWindow) override;
    void removeNativeHandle (juce::pointer_sized_int childWindow) override;

    /** Duplicates are kept: each add wants its remove. */
    void addChildWindow (ChildWindow* child);

    /** Removes the first entry of the child, if any. */
    void removeChildWindow (ChildWindow* child);
    int getNumChildWindows() const noexcept { return childWindows.size(); }

    /** "setAcceptFileDrag": on for "true" or nothing, off for anything else. */
    void invokeMethod (const juce::String& method, const juce::String& argument) override;

    void nativeWindowCreated (void* handle) override;

private:
    juce::Array<ChildWindow*> childWindows;
};

} // namespace maquillage
