/*
 * Moves one content component between the widget itself and a callout box, depending on the room
 * there is. initialise builds the button, the content and the box from the element's children;
 * after that, resized picks the place on every size change. The content stays a single object that
 * is reparented, so its state survives the move. In box mode the button's state callback opens the
 * box.
 */
#include "maquillage/widgets/StylableCollapsibleComponent.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/widgets/StylableCalloutBox.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

StylableCollapsibleComponent::StylableCollapsibleComponent()
{
    setPaintingIsUnclipped (true);
}

StylableCollapsibleComponent::~StylableCollapsibleComponent()
{
    if (placeholderButton != nullptr)
        placeholderButton->juce::Button::removeListener (this);

    // The box goes first: it must not hold the content while the content is deleted.
    calloutBox.reset();

    if (content == nullptr)
        return;

    // buildContent registered the content with the layout manager, so it is given up through the
    // manager while that exists. The plain delete serves the case where the manager has already
    // gone.
    if (auto* layout = LayoutManager::getInstanceWithoutCreating())
        layout->removeComponent (content, 0);
    else
        delete content;
}

void StylableCollapsibleComponent::initialise (const LayoutComponentStyle& style, const juce::String&, SkinSource* newSkinSource,
                                               GuiActionManager* actionManager, const juce::XmlElement* element)
{
    elementStyle = style;
    skinSource = newSkinSource;

    if (element != nullptr && LayoutManager::getInstanceWithoutCreating() != nullptr)
    {
        for (auto* child : element->getChildIterator())
        {
            // The first child of each kind wins. The null checks also keep a second contentBlock
            // from overwriting the raw content pointer, which would lose the first content.
            if (child->hasTagName ("placeholderButton") && placeholderButton == nullptr)
                buildPlaceholderButton (*child);
            else if (child->hasTagName ("contentBlock") && child->getNumChildElements() > 0 && content == nullptr)
                buildContent (*child, actionManager);
        }
    }

    applyStyle (elementStyle, skinSource, false);
}

void StylableCollapsibleComponent::buildPlaceholderButton (const juce::XmlElement& element)
{
    const auto* firstNode = element.getFirstChildElement();
    const auto text = firstNode != nullptr && firstNode->isTextElement() ? firstNode->getText() : juce::String();
    LayoutManager::getInstance().applyClasses (buttonStyle, element.getStringAttribute ("class"));

    placeholderButton = std::make_unique<StylableImageButtonComponent>();
    // The button gets no action manager: a press is handled here, through the listener added next.
    placeholderButton->initialise (buttonStyle, text, skinSource, nullptr, &element);
    placeholderButton->juce::Button::addListener (this);
    addAndMakeVisible (*placeholderButton);
}

void StylableCollapsibleComponent::buildContent (const juce::XmlElement& element, GuiActionManager* actionManager)
{
    auto& layout = LayoutManager::getInstance();
    layout.applyClasses (contentStyle, element.getStringAttribute ("class"));

    // The content is a plain element of the class's size; the box paints the background.
    LayoutComponentStyle holderStyle;
    holderStyle.width = contentStyle.width;
    holderStyle.height = contentStyle.height;
    auto holder = layout.getComponentFactory().createLayoutComponent ("block", element.getStringAttribute ("id"), {}, holderStyle,
                                                                      skinSource, actionManager, nullptr);
    std::unordered_map<juce::String, juce::String> defaultCases;
    layout.buildChildren (element, holder.get(), defaultCases, -1, true);
    layout.registerComponent (holder.get());
    layout.layoutComponent ((int) juce::Time::getMillisecondCounter(), holder.get(), false, nullptr, true, true);
    // From here the widget holds the content by raw pointer and its destructor must give it up.
    // The size is read only after the layout pass above, which determines it.
    content = holder.release();
    contentSize = { content->getWidth(), content->getHeight() };

    // The box's own size follows its content and paddings.
    auto boxStyle = contentStyle;
    boxStyle.width.setIsSet (false);
    boxStyle.height.setIsSet (false);
    calloutBox = std::make_unique<StylableCalloutBox> (*content, boxStyle);
    calloutBox->applyStyle (boxStyle, skinSource, false);
    // JUCE makes this call when a child's bounds change, but the content got its size before the
    // box existed, so it is made by hand.
    calloutBox->childBoundsChanged (content);
}

// Compares with the stored size, not the content's current one, because showing in place stretches
// the content. With a 200 x 100 content shown at 300 x 150, shrinking the widget to 250 x 120
// still fits; 250 x 99 does not. Equal sizes fit.
bool StylableCollapsibleComponent::contentFits() const
{
    return contentSize.x <= getWidth() && contentSize.y <= getHeight();
}

void StylableCollapsibleComponent::resized()
{
    if (content == nullptr)
    {
        if (placeholderButton != nullptr)
            placeholderButton->setBounds (getLocalBounds());

        return;
    }

    if (contentFits())
        showContentInPlace();
    else
        showContentInBox();
}

void StylableCollapsibleComponent::showContentInPlace()
{
    // A box left open while the widget grew would otherwise show an empty frame.
    if (calloutBox != nullptr && calloutBox->isVisible())
    {
        // Passing false finds the box anywhere in the stack of modal components, not just at the
        // front. The modal state ends before the box is dismissed.
        if (calloutBox->isCurrentlyModal (false))
            calloutBox->exitModalState (0);

        calloutBox->dismiss();
    }

    if (placeholderButton != nullptr)
        placeholderButton->setVisible (false);

    // Adding the content here also takes it out of the box, since a JUCE component has one parent
    // at a time.
    addAndMakeVisible (*content);
    content->setBounds (getLocalBounds());
}

void StylableCollapsibleComponent::showContentInBox()
{
    // Undoes the stretching done in place. It must come before setContentComponent, which sizes
    // the box around the content.
    content->setSize (contentSize.x, contentSize.y);
    calloutBox->setContentComponent (*content);

    if (placeholderButton != nullptr)
    {
        placeholderButton->setVisible (true);
        placeholderButton->setBounds (getLocalBounds());
    }
}

void StylableCollapsibleComponent::buttonStateChanged (juce::Button* button)
{
    // This callback also fires for hovering and release, so isDown() picks out the press, and the
    // visibility check keeps an open box from being shown again.
    if (button == placeholderButton.get() && button->isDown() && content != nullptr && calloutBox != nullptr
        && ! calloutBox->isVisible())
        calloutBox->showOn (*placeholderButton, nullptr, true);
}

} // namespace maquillage
