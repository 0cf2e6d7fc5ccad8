#pragma once

#include "lube/ui/CustomSurface.h"
#include "lube/ui/ValueAttachment.h"

namespace lube
{

/** A read-only component that shows one value and follows its changes. Message thread only. */
class ValueViewer : public ValueAttachment, public virtual Surface
{
public:
    /** Whether the viewer can show the value; false by default. */
    virtual bool canView (const Value& value);

protected:
    bool accepts (const Value& value) final { return canView (value); }

private:
    JUCE_LEAK_DETECTOR (ValueViewer)
};

/** A JUCE component T, unnamed, that is a surface and a value viewer. */
template <typename T>
class CustomValueViewer : public CustomSurface<T>, public ValueViewer
{
public:
    using CustomSurface<T>::getName;
    using CustomSurface<T>::getWidth;
    using CustomSurface<T>::getHeight;
};

} // namespace lube
