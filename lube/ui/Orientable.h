#pragma once

#include "lube/ui/ComponentMixin.h"

namespace lube
{

/** Gives a component an orientation (0 or 1) taken from where it lies against a reference
    component: 1 when its centre is left of the reference's. */
class Orientable : public virtual ComponentMixin,
                   public juce::ComponentListener
{
public:
    ~Orientable() override;

    /** A different reference (not owned; null for none) is watched with the own component, and the
        orientation computed from it. */
    void setReference (juce::Component* newReference);

    /** Stores the orientation and calls orientationChanged when it changed. */
    void setOrientation (int newOrientation);
    int getOrientation() const noexcept { return orientation; }

    /** Computes the orientation again from the reference, when there is one, and lays out. */
    virtual void orientationChanged (int newOrientation);

private:
    int orientation = 1;
    juce::Component* reference = nullptr;

    int computeOrientation();
    void watch (bool shouldWatch);
};

} // namespace lube
