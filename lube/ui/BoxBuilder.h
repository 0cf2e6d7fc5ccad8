#pragma once

#include "lube/ui/ComponentBox.h"

#include <deque>
#include <memory>

namespace lube
{

/** Builds a tree of boxes, slots and layers in one fluent sequence: boxes are pushed on a stack
    and what is added goes into the box on top, above what was added before. The builder owns
    nothing: each box belongs to its parent and the root, once taken, to the caller. Calls that
    need a box on top of a kind it is not, or an empty stack, change nothing.
    Message thread only. */
class BoxBuilder
{
public:
    enum Kind { flat = 0, stack = 1, dual = 2, butterfly = 3, positioning = 4, constraining = 5 };

    BoxBuilder() = default;

    /** A new box, not added to any component, pushed as the root. */
    BoxBuilder& push (int kind, float parameter, const juce::String& name = {});
    /** A new box added to the box on top and pushed. */
    BoxBuilder& addBox (int kind, float parameter, const juce::String& name = {});
    /** Into a positioning box on top: a new box placed by the bounds text, pushed. */
    BoxBuilder& addBoxAt (const juce::String& bounds, int kind, float parameter, const juce::String& name = {});
    BoxBuilder& addSlot (const juce::String& name);
    /** Into a positioning box on top: a new slot placed by the bounds text. */
    BoxBuilder& addSlotAt (const juce::String& bounds, const juce::String& name);
    /** Turns the row of the box on top. */
    BoxBuilder& makeVertical();

    BoxBuilder& addCheckerBoard (juce::Colour colour1, juce::Colour colour2);
    BoxBuilder& addColour (juce::Colour colour);
    BoxBuilder& addScaledImage (const void* data, size_t size);
    BoxBuilder& addSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn);
    BoxBuilder& addOpaqueSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn);

    /** For a constraining box on top. */
    BoxBuilder& setSizeLimits (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                               bool centreHorizontally, bool centreVertically);
    BoxBuilder& setLookAndFeel (juce::LookAndFeel* lookAndFeel);

    /** The box on top, or null. */
    ComponentBox* top() const noexcept { return boxes.empty() ? nullptr : boxes.back(); }
    BoxBuilder& pop();
    /** Removes the box on top from the stack and hands it over; null when empty. */
    std::unique_ptr<ComponentBox> take();

    /** A new box of the kind (null outside 0 to 5), named when the name is not empty. */
    static std::unique_ptr<ComponentBox> createBox (int kind, float parameter, const juce::String& name);

private:
    std::deque<ComponentBox*> boxes;

    /** Adds the component on top of the box on top; deletes it when the stack is empty. */
    BoxBuilder& add (std::unique_ptr<juce::Component> component);

    JUCE_LEAK_DETECTOR (BoxBuilder)
};

/** The layout of the controller editor: a selector of inputs and outputs above the controller
    selector and toolbar, beside the event mapping editor. The caller owns it. */
std::unique_ptr<ComponentBox> createControllerEditorLayout();

} // namespace lube
