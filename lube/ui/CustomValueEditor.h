#pragma once

#include "lube/ui/CustomSurface.h"
#include "lube/ui/ValueEditor.h"

namespace lube
{

/** A JUCE widget T, unnamed, that is a surface and a value editor. */
template <typename T>
class CustomValueEditor : public CustomSurface<T>, public ValueEditor
{
public:
    CustomValueEditor() = default;

    using CustomSurface<T>::getName;
    using CustomSurface<T>::getWidth;
    using CustomSurface<T>::getHeight;
};

} // namespace lube
