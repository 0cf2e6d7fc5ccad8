#pragma once

#include "lube/ui/ComponentMixin.h"

namespace lube
{

/** Lets a box switch its row between horizontal and vertical (the rock, 0 or 1), by hand or
    following the component's aspect ratio. With the defaults a row is horizontal and in order. */
class Rocking : public virtual ComponentMixin,
                public juce::ComponentListener
{
public:
    ~Rocking() override;

    /** Stores the rock and calls rockChanged when it changed. */
    void setRock (int newRock);
    int getRock() const noexcept { return rock; }

    /** With true, the rock follows the aspect ratio of the component from now on. */
    void setAutomatic (bool shouldFollow);

    /** Swaps the meaning of the rock (once: it cannot be undone). */
    void setInverted();

    /** Gives the other mixin the opposite rock. */
    void opposeRock (Rocking& other);

    bool isVertical() const noexcept { return (rock == 0 && inverted) || (rock == 1 && ! inverted); }
    bool isReversed() const noexcept { return rock == 1 && ! inverted; }

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** 1 when the component is wider than high, unless inverted; else 0. */
    virtual int computeRock();

    /** Lays the component out again by default. */
    virtual void rockChanged (int newRock);

private:
    bool automatic = false;
    bool inverted = false;
    int rock = 0;
};

} // namespace lube
