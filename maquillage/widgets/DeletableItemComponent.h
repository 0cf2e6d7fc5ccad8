#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class StylableImageButtonComponent;

/** A popup menu row for an entry the user may remove: painted like the menu's own rows, with a
    small delete button at its right. The delete button marks the row's option as the one to remove
    and closes the menu with the row's id, so that its button asks for confirmation. The text may
    hold "<end>" and a right-hand text; the owner sets it as the row's name. Message thread; owned
    by its menu. */
class DeletableItemComponent : public juce::PopupMenu::CustomComponent, private juce::Button::Listener
{
public:
    DeletableItemComponent (int id, StylableImageButtonComponent& owner, bool ticked);
    ~DeletableItemComponent() override;

    void getIdealSize (int& idealWidth, int& idealHeight) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Button& getDeleteButton() noexcept { return deleteButton; }

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<DeletableItemComponent>::getLiveInstanceCount(); }

private:
    void buttonClicked (juce::Button* button) override;

    juce::TextButton deleteButton { "X", "delete" };
    int id;
    juce::Component::SafePointer<juce::Component> owner;
    StylableImageButtonComponent& ownerButton;
    bool ticked;
    LiveInstanceCount<DeletableItemComponent> liveCount;
};

} // namespace maquillage
