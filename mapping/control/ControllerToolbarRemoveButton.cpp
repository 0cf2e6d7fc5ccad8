/*
 * Removes a user controller after a confirmation. The question is asked without blocking, so
 * perform returns at once and the answer arrives later in a callback, which calls remove. That
 * deletes the file, takes the controller off the list and attaches a neighbour to the mapping.
 */
#include "mapping/control/ControllerToolbarRemoveButton.h"

#include "mapping/control/ControllerFactory.h"
#include "mapping/control/ControllerToolbar.h"

namespace control
{

ControllerToolbarRemoveButton::ControllerToolbarRemoveButton (ControllerToolbar& owner)
    : ControllerToolbarButton ("-", owner, juce::translate ("Remove Controller Mappings"))
{
}

void ControllerToolbarRemoveButton::perform (core::Ref<Controller> controller, ControllerListBase&)
{
    if (controller == nullptr || controller->isBuiltin())
        return;

    // The button may be gone when the answer comes, hence the safe pointer. The controller is
    // captured by reference count and stays alive even if it was detached or unlisted meanwhile.
    juce::Component::SafePointer<ControllerToolbarRemoveButton> button (this);
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, juce::translate ("Remove Controller"),
                                        juce::translate ("Are you sure you want to delete this Controller?"), {}, {}, this,
                                        juce::ModalCallbackFunction::create ([button, controller] (int result)
                                                                             {
                                                                                 // The result is 0 when the question was cancelled.
                                                                                 if (result != 0 && button != nullptr)
                                                                                     button->remove (controller, button->toolbar.getList());
                                                                             }));
}

void ControllerToolbarRemoveButton::remove (const core::Ref<Controller>& controller, ControllerListBase& list)
{
    // The list may have changed while the question was open.
    const auto index = list.indexOf (controller.get());

    // A controller no longer listed is left alone, its file included.
    if (index < 0)
        return;

    // A file that stays is said, and the controller still leaves the list.
    if (! ControllerFactory::getInstance()->deleteControllerFile (*controller))
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, juce::translate ("Remove Controller"),
                                                juce::translate ("The mapping file could not be deleted:") + "\n"
                                                    + controller->getDocument().getFile().getFullPathName());

    list.remove (controller.get());

    if (mapping == nullptr)
        return;

    // The size is read after the removal, so the same index now means the following controller. Of
    // five, removing index 1 attaches the former index 2; removing index 4 leaves four and
    // attaches index 3.
    const auto count = list.size (false);
    mapping->setController (list.getController (index < count ? index : count - 1));
}

} // namespace control
