/*
 * Turns what happens on an image button into messages for the control centre. A click looks up the
 * kind of the control behind the parent element's clickAddressOut, and that kind decides which
 * action is sent, a step taking precedence over a value. A changed selection first runs the
 * element's scripts and then sends Integer values to its addresses. The object keeps no state: the
 * button, its parent element and the action manager are looked up on each call, and a missing one
 * ends the call quietly.
 */
#include "maquillage/widgets/ImageButtonActions.h"

#include "control/ControlCenter.h"
#include "control/Modifiers.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

using control::ControlAction;
using control::ControlValue;

namespace
{

void dispatch (const control::ControlAddress& address, const ControlAction& action)
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->dispatchCommand (control::ControlCommand (address, action), control::Modifiers::none());
}

// Gives -1 without a control centre or with an invalid address, so the centre is asked only about
// valid addresses.
int kindOf (const control::ControlAddress& address)
{
    auto* centre = control::ControlCenter::getInstance();
    return centre != nullptr && address.isValid() ? centre->getControlKind (address) : -1;
}

/** The action a click sends to a control of that kind, or none. */
std::optional<ControlAction> clickActionFor (int kind, const StylableImageButtonComponent& button,
                                             const control::ControlAddress& address)
{
    const auto value = button.getControlValue (address);

    switch (kind)
    {
        case ControlValue::Integer:
            if (auto* delta = button.getControlValueDelta())
                return ControlAction (ControlAction::addIntegerType, *delta);

            // Without a step the button's own Integer value for the address is set; a button that
            // has none, or one of another kind, sends its selected id instead, so a selected id of
            // 3 sets 3.
            return ControlAction (ControlAction::setIntegerType,
                                  ControlValue::integer (value.getKind() == ControlValue::Integer ? value.getInteger()
                                                                                                  : button.getSelectedId()));
        case ControlValue::Normal:
            if (auto* delta = button.getNormalControlValueDelta())
            {
                // The sign picks the action and the value carries only the size: a step of -0.25
                // sends subNormalType with 0.25.
                const auto step = delta->getReal();
                return ControlAction (step > 0 ? ControlAction::addNormalType : ControlAction::subNormalType,
                                      ControlValue::normal (std::abs (step)));
            }

            return ControlAction (ControlAction::setNormalType, ControlValue::normal (value.getNormal()));
        case ControlValue::Real:
            if (auto* delta = button.getRealControlValueDelta())
                return ControlAction (ControlAction::addRealType, *delta);

            return ControlAction (ControlAction::setRealType, ControlValue::real (value.getReal()));
        case ControlValue::String:
            if (value.getKind() == ControlValue::String)
                return ControlAction (ControlAction::setStringType, value);

            return std::nullopt;
        // Trigger and Logic end here too, since the action manager sends those clicks itself and a
        // second action would double them.
        default: return std::nullopt;
    }
}

} // namespace

ImageButtonActions& ImageButtonActions::getInstance()
{
    static ImageButtonActions instance;
    return instance;
}

void ImageButtonActions::buttonClicked (juce::Button* button)
{
    auto* imageButton = dynamic_cast<StylableImageButtonComponent*> (button);
    // Only a button that is a direct child of a layout element can send, because the address is
    // kept on that element.
    auto* element = dynamic_cast<LayoutComponent*> (button->getParentComponent());

    auto* manager = GuiActionManager::getInstanceWithoutCreating();

    if (manager == nullptr || imageButton == nullptr || element == nullptr || element->clickAddressOut.isEmpty())
        return;

    const auto address = manager->parseControlAddress (element->clickAddressOut);

    if (address.getSpace() == control::ControlAddress::applicationSpace)
        return;

    if (const auto action = clickActionFor (kindOf (address), *imageButton, address))
        dispatch (address, *action);
}

void ImageButtonActions::buttonValueChanged (StylableImageButtonComponent* button)
{
    auto* element = dynamic_cast<LayoutComponent*> (button->getParentComponent());

    auto* managerPointer = GuiActionManager::getInstanceWithoutCreating();

    if (element == nullptr || managerPointer == nullptr)
        return;

    auto& manager = *managerPointer;
    const auto selected = button->getSelectedId();

    // The scripts run before the alias translator is checked, so they work without one. They get
    // the selected id as it is, onValueChanged before onSubmit.
    for (const auto* script : { &element->onValueChanged, &element->onSubmit })
        if (script->isNotEmpty())
            manager.callHandler (*script, { selected }, "buttonValueChanged");

    if (manager.getAliasTranslator() == nullptr)
        return;

    // Ids count from one here and the sent value from zero: id 3 sends 2, and id 0, meaning no
    // selection, sends nothing.
    if (element->clickAddressOut.isNotEmpty() && selected != 0)
        manager.dispatchSelectedValue (selected - 1, manager.parseControlAddress (element->clickAddressOut));

    for (const auto& text : element->valueChangedAddressesOut)
    {
        const auto address = manager.parseControlAddress (text);
        // These addresses get the button's own value for each of them, without the subtraction
        // above; values of other kinds are passed over.
        const auto value = button->getControlValue (address);

        if (value.getKind() == ControlValue::Integer)
            manager.dispatchSelectedValue (value.getInteger(), address);
    }
}

} // namespace maquillage
