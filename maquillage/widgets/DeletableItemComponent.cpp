#include "maquillage/widgets/DeletableItemComponent.h"

#include "maquillage/widgets/MenuRowText.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

DeletableItemComponent::DeletableItemComponent (int itemId, StylableImageButtonComponent& button, bool isTicked)
    : juce::PopupMenu::CustomComponent (true), id (itemId), owner (&button), ownerButton (button), ticked (isTicked)
{
    addAndMakeVisible (deleteButton);
    deleteButton.addListener (this);
}

DeletableItemComponent::~DeletableItemComponent()
{
    deleteButton.removeListener (this);
}

void DeletableItemComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    getLookAndFeel().getIdealPopupMenuItemSize (getName(), false, -1, idealWidth, idealHeight);
    idealHeight += idealHeight / 2;
    idealWidth += idealWidth / 4;
}

void DeletableItemComponent::paint (juce::Graphics& g)
{
    const auto parts = MenuRowText::of (getName());
    getLookAndFeel().drawPopupMenuItem (g, getLocalBounds(), false, true, isItemHighlighted(), ticked, false, parts.text,
                                        parts.rightText, nullptr, nullptr);
}

void DeletableItemComponent::resized()
{
    deleteButton.setBounds (getWidth() - 18, juce::roundToInt ((getHeight() - 18) / 2.0), 18, 18);
}

void DeletableItemComponent::buttonClicked (juce::Button* button)
{
    if (button != &deleteButton)
        return;

    // The menu may outlive the button that opened it.
    if (owner != nullptr)
        ownerButton.setPendingRemovalId (id);

    triggerMenuItem();
}

} // namespace maquillage
