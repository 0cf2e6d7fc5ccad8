/*
 * Gives the toolbar's buttons their common cycle. The button listens to the edited mapping, and
 * each change of mapping or controller runs refresh, which lets the derived class set its enabled
 * state through update. A click passes the controller attached at that moment and the toolbar's
 * list to perform.
 */
#include "mapping/control/ControllerToolbarButton.h"

#include "mapping/control/ControllerToolbar.h"

namespace control
{

ControllerToolbarButton::ControllerToolbarButton (const juce::String& text, ControllerToolbar& owner, const juce::String& tooltip)
    : juce::TextButton (text, tooltip), toolbar (owner)
{
    // refresh() cannot run here, because update() is still pure virtual during this constructor.
    setEnabled (false);
}

ControllerToolbarButton::~ControllerToolbarButton()
{
    if (mapping != nullptr)
        mapping->removeListener (this);
}

void ControllerToolbarButton::setMapping (core::Ref<ControllerMappingBase> newMapping)
{
    if (mapping != nullptr)
        mapping->removeListener (this);

    mapping = std::move (newMapping);

    if (mapping != nullptr)
        mapping->addListener (this);

    // Needed here because giving the button another mapping sends no controllerChanged.
    refresh();
}

void ControllerToolbarButton::refresh()
{
    const auto controller = mapping != nullptr ? mapping->getController() : core::Ref<Controller>();
    const auto present = controller != nullptr;
    // No controller gives false and false, a built-in one true and false, a user's own true and
    // true.
    update (controller, present, present && ! controller->isBuiltin());
}

void ControllerToolbarButton::clicked()
{
    perform (mapping != nullptr ? mapping->getController() : core::Ref<Controller>(), toolbar.getList());
}

void ControllerToolbarButton::addAndAttach (const core::Ref<Controller>& controller, ControllerListBase& list)
{
    list.add (controller, false, true, false);

    if (mapping != nullptr)
        mapping->setController (controller);
}

void ControllerToolbarButton::editNewInfo (Controller& controller, juce::Component* owner)
{
    // The editor works on a copy, so a cancelled edit leaves the document as it was.
    auto info = controller.getDocument().getInfo();

    if (toolbar.infoEditor != nullptr && toolbar.infoEditor (info, owner, &getLookAndFeel()))
    {
        controller.getDocument().setInfo (info);
        toolbar.getList().notifyListChanged();
    }
}

} // namespace control
