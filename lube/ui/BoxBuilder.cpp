#include "lube/ui/BoxBuilder.h"

#include "lube/ui/ButterflyBox.h"
#include "lube/ui/CheckerBoardLayer.h"
#include "lube/ui/ColorLayer.h"
#include "lube/ui/ComponentSlot.h"
#include "lube/ui/ConstrainingBox.h"
#include "lube/ui/DualBox.h"
#include "lube/ui/PositioningBox.h"
#include "lube/ui/ScaledImageLayer.h"
#include "lube/ui/SlicedImageLayer.h"
#include "lube/ui/StackBox.h"

namespace lube
{

std::unique_ptr<ComponentBox> BoxBuilder::createBox (int kind, float parameter, const juce::String& name)
{
    std::unique_ptr<ComponentBox> box;

    switch (kind)
    {
        case flat:         box = std::make_unique<FlatBox> (parameter); break;
        case stack:        box = std::make_unique<StackBox>(); break;
        case dual:         box = std::make_unique<DualBox> (parameter); break;
        case butterfly:    box = std::make_unique<ButterflyBox> (parameter); break;
        case positioning:  box = std::make_unique<PositioningBox>(); break;
        case constraining: box = std::make_unique<ConstrainingBox>(); break;
        default:           return nullptr;
    }

    if (name.isNotEmpty())
        box->setName (name);

    return box;
}

BoxBuilder& BoxBuilder::push (int kind, float parameter, const juce::String& name)
{
    if (auto box = createBox (kind, parameter, name))
        boxes.push_back (box.release());

    return *this;
}

BoxBuilder& BoxBuilder::add (std::unique_ptr<juce::Component> component)
{
    if (auto* parent = top())
        parent->addAndMakeVisible (component.release());

    return *this;
}

BoxBuilder& BoxBuilder::addBox (int kind, float parameter, const juce::String& name)
{
    auto box = createBox (kind, parameter, name);

    if (box == nullptr || top() == nullptr)
        return *this;

    auto* pushed = box.get();
    add (std::move (box));
    boxes.push_back (pushed);
    return *this;
}

BoxBuilder& BoxBuilder::addBoxAt (const juce::String& bounds, int kind, float parameter, const juce::String& name)
{
    auto* positioningBox = dynamic_cast<PositioningBox*> (top());

    if (positioningBox == nullptr || createBox (kind, parameter, name) == nullptr)
        return *this;

    positioningBox->addBounds (vice::BoundsSpec (bounds));
    return addBox (kind, parameter, name);
}

BoxBuilder& BoxBuilder::addSlot (const juce::String& name)
{
    return add (std::make_unique<ComponentSlot> (name));
}

BoxBuilder& BoxBuilder::addSlotAt (const juce::String& bounds, const juce::String& name)
{
    auto* positioningBox = dynamic_cast<PositioningBox*> (top());

    if (positioningBox == nullptr)
        return *this;

    positioningBox->addBounds (vice::BoundsSpec (bounds));
    return addSlot (name);
}

BoxBuilder& BoxBuilder::makeVertical()
{
    if (auto* box = top())
        box->setInverted();

    return *this;
}

BoxBuilder& BoxBuilder::addCheckerBoard (juce::Colour colour1, juce::Colour colour2)
{
    return add (std::make_unique<CheckerBoardLayer> (colour1, colour2, 8));
}

BoxBuilder& BoxBuilder::addColour (juce::Colour colour)
{
    return add (std::make_unique<ColorLayer> (colour));
}

BoxBuilder& BoxBuilder::addScaledImage (const void* data, size_t size)
{
    return add (std::make_unique<ScaledImageLayer> (data, size));
}

BoxBuilder& BoxBuilder::addSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn)
{
    return add (std::make_unique<SlicedImageLayer> (juce::ImageCache::getFromMemory (data, (int) size), stretchRow, stretchColumn));
}

BoxBuilder& BoxBuilder::addOpaqueSlicedImage (const void* data, size_t size, int stretchRow, int stretchColumn)
{
    auto layer = std::make_unique<SlicedImageLayer> (juce::ImageCache::getFromMemory (data, (int) size), stretchRow, stretchColumn);
    layer->setOpaque (true);
    return add (std::move (layer));
}

BoxBuilder& BoxBuilder::setSizeLimits (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight,
                                       bool centreHorizontally, bool centreVertically)
{
    if (auto* box = dynamic_cast<ConstrainingBox*> (top()))
        box->setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight, centreHorizontally, centreVertically);

    return *this;
}

BoxBuilder& BoxBuilder::setLookAndFeel (juce::LookAndFeel* lookAndFeel)
{
    if (auto* box = top())
        box->setLookAndFeel (lookAndFeel);

    return *this;
}

BoxBuilder& BoxBuilder::pop()
{
    if (! boxes.empty())
        boxes.pop_back();

    return *this;
}

std::unique_ptr<ComponentBox> BoxBuilder::take()
{
    std::unique_ptr<ComponentBox> box (top());
    pop();
    return box;
}

std::unique_ptr<ComponentBox> createControllerEditorLayout()
{
    BoxBuilder builder;
    builder.push (BoxBuilder::positioning, 1.0f)
           .addBoxAt ("10 10 20M 20M", BoxBuilder::dual, -62.0f).makeVertical()
           .addSlot ("IOSelector")
           .addBox (BoxBuilder::dual, 0.45f, "ControllerEditor")
           .addBox (BoxBuilder::dual, 0.9f, "ControllerEditor").makeVertical()
           .addSlot ("controllerSelector")
           .addSlot ("controllerToolbar")
           .pop()
           .addSlot ("eventMappingEditor")
           .pop()
           .pop();
    return builder.take();
}

} // namespace lube
