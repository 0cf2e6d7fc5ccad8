#pragma once

#include "lube/ui/Orientable.h"
#include "lube/ui/Rocking.h"

namespace lube
{

class ComponentSlot;

/** A component that arranges its children by a fixed rule whenever it is resized or its children
    change, and finds the named slots in its tree. It owns its children. The margin, outer and
    between children, is the spacing times the smaller side. Message thread only. */
class ComponentBox : public juce::Component,
                     public Rocking,
                     public Orientable
{
public:
    explicit ComponentBox (float spacing);
    ~ComponentBox() override;

    /** What the box paints for itself (empty slots). */
    virtual void paintPlaceholder (juce::Graphics& g) = 0;

    /** Arranges the children; nothing in the base. */
    virtual void layout() {}

    /** How many children the box arranges. */
    virtual int getMaxChildren() const;

    int getMargin() const;
    void setSpacing (float newSpacing);

    /** The first child, or null. */
    juce::Component* getContent() const;

    /** The slot of that name among the children, else the first found in the child boxes, depth
        first; null when none. */
    ComponentSlot* findSlot (const juce::String& name) const;

    juce::Component* getComponentInSlot (const juce::String& name) const;

    /** Puts the component (ownership passes) into the named slot, deleting what it held; deletes
        the component and returns false when no slot has the name. */
    bool placeInSlot (juce::Component* component, const juce::String& name);

    /** Removes the named slot's content and hands it to the caller; null when none. */
    juce::Component* takeFromSlot (const juce::String& name);

    /** Exchanges the contents of two slots; false, changing nothing, when either is missing. */
    bool swapSlots (const juce::String& first, const juce::String& second);

    /** Appends the names of the leaf boxes of the tree. */
    void getSlotNames (juce::StringArray& names) const;

    void resized() override { layout(); }
    void childrenChanged() override;
    void rockChanged (int newRock) override;

protected:
    float spacing;

    /** The length of the row and its thickness. */
    int getAlong() const   { return isVertical() ? getHeight() : getWidth(); }
    int getBreadth() const { return isVertical() ? getWidth() : getHeight(); }

    /** Gives the child its place in the row: at pos along, size long, the breadth less the margins. */
    void placeInRow (juce::Component& child, int pos, int size) const;

    /** Children of equal size in a row with the margin around and between them. */
    void layoutFlat();

private:
    JUCE_LEAK_DETECTOR (ComponentBox)
};

} // namespace lube
