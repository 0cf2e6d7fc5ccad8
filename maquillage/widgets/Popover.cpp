/*
 * Builds a popover from skin markup: the children of a "popover" element are laid out in a content
 * block, and a callout box is wrapped around it. The popover keeps its own style, so it can
 * restyle the box later. Its destructor takes things down in reverse, the box first and the
 * content after it.
 */
#include "maquillage/widgets/Popover.h"

#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{

std::unique_ptr<Popover> Popover::fromElement (const juce::XmlElement* element, SkinSource* skinSource, GuiActionManager* actionManager)
{
    auto* layout = LayoutManager::getInstanceWithoutCreating();

    if (element == nullptr || layout == nullptr)
        return nullptr;

    const juce::XmlElement* chosen = nullptr;

    // The loop runs on after a match, which is why the last suitable child wins.
    for (auto* popover : element->getChildWithTagNameIterator ("popover"))
        if (popover->getNumChildElements() > 0 && popover->getBoolAttribute ("autoCreate", true))
            chosen = popover;

    if (chosen == nullptr)
        return nullptr;

    return std::unique_ptr<Popover> (new Popover (*chosen, *layout, skinSource, actionManager));
}

Popover::Popover (const juce::XmlElement& popover, LayoutManager& layout, SkinSource* skinSource, GuiActionManager* actionManager)
{
    layout.applyClasses (style, popover.getStringAttribute ("class"));

    // The content is a plain element of the popover's size; the box paints the background.
    contentStyle.width = style.width;
    contentStyle.height = style.height;
    content = layout.getComponentFactory().createLayoutComponent ("block", popover.getStringAttribute ("id"), {}, contentStyle,
                                                                  skinSource, actionManager, nullptr);
    std::unordered_map<juce::String, juce::String> defaultCases;
    layout.buildChildren (popover, content.get(), defaultCases, -1, true);
    layout.registerComponent (content.get());
    layout.layoutComponent ((int) juce::Time::getMillisecondCounter(), content.get(), false, nullptr, true, true);

    // The box's own size follows its content and paddings.
    auto boxStyle = style;
    // A set width or height would overwrite the box size in applyStyle. That call also reads the
    // paddings, which childBoundsChanged below adds to the content's size.
    boxStyle.width.setIsSet (false);
    boxStyle.height.setIsSet (false);
    box = std::make_unique<StylableCalloutBox> (*content, boxStyle);
    box->applyStyle (boxStyle, skinSource, false);
    box->childBoundsChanged (content.get());
}

Popover::~Popover()
{
    if (box->isCurrentlyModal (false))
        box->exitModalState (0);

    // The box refers to the content and takes its listener off it, so it must go first.
    box.reset();

    // The layout manager may already be gone when a widget dies late.
    if (auto* layout = LayoutManager::getInstanceWithoutCreating())
        layout->unregisterComponent (content.get(), true);
}

void Popover::applyStyle (SkinSource* skinSource, bool repaintNow)
{
    // As in the constructor, the box keeps the size taken from the content.
    auto boxStyle = style;
    boxStyle.width.setIsSet (false);
    boxStyle.height.setIsSet (false);
    box->applyStyle (boxStyle, skinSource, repaintNow);
}

} // namespace maquillage
