#pragma once

#include "maquillage/layout/LayoutComponent.h"

namespace maquillage
{

/** A layout component whose widget is part of the same object: for windows built in code rather
    than from skin XML. T is a stylable widget class (a juce::Component and a behaviour). Both
    bases are juce::Components, so callers name the one they mean. Message thread only. */
template <typename T>
class FakeLayoutComponent : public LayoutComponent, public T
{
public:
    FakeLayoutComponent() : LayoutComponent (nullptr, nullptr, nullptr, false)
    {
        setHostedComponent (static_cast<T*> (this));
    }

    T& getWidget() noexcept { return *this; }
};

} // namespace maquillage
