/*
 * Turns what the user does to buttons, sliders, text editors, layout components and keys into
 * script calls and control actions. Each handler finds the LayoutComponent behind the event and
 * reads its script texts and address texts. Where both are used, the script is handed over first,
 * except for sliders, which dispatch first. Buttons, sliders and editors accept aliases through
 * parseControlAddress, while mouse events do not. Where the action depends on the control, kindOf
 * looks up its kind and other kinds dispatch nothing.
 */
#include "control/ControlCenter.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/scripting/GuiActionManager.h"

namespace maquillage
{

namespace gui_action_manager_events
{

using control::ControlAction;
using control::ControlValue;

/** The mouse events of layout components, by the actions they dispatch. */
enum MouseEvent
{
    // Item drags entering or leaving an element share enteredOrLeft with the plain mouse events.
    pressed,
    released,
    doubleClicked,
    enteredOrLeft
};

/** The action for the event on a control of that kind; false when there is none. */
bool actionFor (int event, int kind, ControlAction& action)
{
    // The kind is not looked at here: entering and leaving both set logic true, on whatever
    // address the element names for each.
    if (event == enteredOrLeft)
    {
        action = ControlAction (ControlAction::setLogicType, ControlValue::logic (true));
        return true;
    }

    // A trigger fires on press, release and double click alike; which of them counts is decided by
    // the address the element fills in.
    if (kind == ControlValue::Trigger)
    {
        action = ControlAction::triggerAction();
        return true;
    }

    if (kind == ControlValue::Logic)
    {
        // Press and double click give true, release gives false. An element naming the same Logic
        // control for mouse down and mouse up therefore holds it on just while the button is down.
        action = ControlAction (ControlAction::setLogicType, ControlValue::logic (event != released));
        return true;
    }

    // An Integer control answers only a double click, with a reset. For a press or release the
    // function returns false and leaves the action untouched.
    if (kind == ControlValue::Integer && event == doubleClicked)
    {
        action = ControlAction::resetAction();
        return true;
    }

    return false;
}

/** Letters match whatever their case, as JUCE's own key comparison does. */
bool sameKeyCode (int a, int b)
{
    if (a == b)
        return true;

    // Case is folded only when both codes are below 256, so 'a' (97) matches 'A' (65). Larger
    // codes must be equal.
    return a < 256 && b < 256 && juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) a)
                                     == juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) b);
}

int kindOf (const control::ControlAddress& address)
{
    auto* centre = control::ControlCenter::getInstance();
    // -1 stands for no known kind, when there is no control centre to ask.
    return centre != nullptr ? centre->getControlKind (address) : -1;
}

} // namespace gui_action_manager_events

using namespace gui_action_manager_events;

//==================================================================================================
juce::String GuiActionManager::escapeScriptString (const juce::String& text)
{
    // JSON's string form is a JavaScript string literal: line breaks and quotes stay inside it.
    return juce::JSON::toString (juce::var (text), true);
}

// The text say "hi" becomes ("say \"hi\""); so a function name put in front of it makes a complete
// call.
juce::String GuiActionManager::quoteScriptArgument (const juce::String& text)
{
    return "(" + escapeScriptString (text) + ");";
}

control::ControlAddress GuiActionManager::parseControlAddress (const juce::String& text) const
{
    control::ControlAddress address;

    // A canonical address wins over an alias of the same text. When neither resolves, or an alias
    // comes before there is a translator, the caller has to check isValid().
    if (! address.parse (text))
        if (auto* translator = aliasTranslator.load())
            translator->findAddress (text, address);

    return address;
}

bool GuiActionManager::dispatchSelectedValue (int value, const control::ControlAddress& address)
{
    const auto kind = kindOf (address);

    // A Logic control is on for values above zero: 3 gives true, 0 and -1 give false. An Integer
    // control takes the value as it is.
    if (kind == ControlValue::Logic)
        dispatch (address, ControlAction (ControlAction::setLogicType, ControlValue::logic (value > 0)));
    else if (kind == ControlValue::Integer)
        dispatch (address, ControlAction (ControlAction::setIntegerType, ControlValue::integer (value)));
    else
        return false;

    // True means that an action was dispatched, false that the control's kind takes no selected
    // value.
    return true;
}

LayoutComponent* GuiActionManager::layoutParentOf (juce::Component& component)
{
    auto* parent = component.getParentComponent();

    const auto isWidget = parent != nullptr && ComponentAdditionalBehaviour::of (parent) != nullptr;

    // An editor may sit inside a widget that is not itself a layout component. One such level is
    // stepped over, so the result is the element holding the widget, or null when that is no
    // LayoutComponent.
    if (isWidget && dynamic_cast<LayoutComponent*> (parent) == nullptr)
        parent = parent->getParentComponent();

    return dynamic_cast<LayoutComponent*> (parent);
}

//==================================================================================================
// Buttons and sliders

void GuiActionManager::buttonClicked (juce::Button* button)
{
    auto* element = dynamic_cast<LayoutComponent*> (button->getParentComponent());

    if (element == nullptr)
        return;

    // Handed over before the address is examined, so a button without an address, or with an
    // invalid one, still has its script.
    runElementScript (element->onClick.getText(), "clicked");

    const auto& addressText = element->clickAddressOut;

    if (addressText.isEmpty())
        return;

    const auto address = parseControlAddress (addressText);

    if (! address.isValid())
    {
        log ("buttonClicked, invalid address=" + addressText, DeveloperConsole::warning);
        return;
    }

    // Application commands are always triggered, without asking the control centre for a kind.
    if (address.getSpace() == control::ControlAddress::applicationSpace)
    {
        dispatch (address, ControlAction::triggerAction());
        return;
    }

    // Integer, Normal, Real and String controls take the value of an image button, which a plain
    // button has not.
    const auto kind = kindOf (address);

    if (kind == ControlValue::Trigger)
        dispatch (address, ControlAction::triggerAction());
    else if (kind == ControlValue::Logic)
        dispatch (address, ControlAction::toggleAction());
}

void GuiActionManager::sliderValueChanged (juce::Slider* slider)
{
    sliderChanged (slider, true, true);
}

void GuiActionManager::sliderChanged (juce::Slider* slider, bool shouldRunScript, bool shouldDispatch)
{
    auto* element = dynamic_cast<LayoutComponent*> (slider->getParentComponent());
    auto* behaviour = ComponentAdditionalBehaviour::of (slider);

    if (element == nullptr || behaviour == nullptr)
        return;

    // Without a translator nothing is dispatched, not even to canonical addresses, and the change
    // is not kept for later.
    if (shouldDispatch && aliasTranslator.load() != nullptr)
    {
        for (auto& text : element->valueChangedAddressesOut)
        {
            const auto address = parseControlAddress (text);

            // The value is asked for per address, so the behaviour can answer differently for
            // each. The script below gets the value for an empty address, together with the
            // element's id to tell sliders apart.
            if (address.isValid())
                dispatch (address, ControlAction (ControlAction::setNormalType,
                                                  ControlValue::normal (behaviour->getControlValue (address).getNormal())));
        }
    }

    if (shouldRunScript && element->onValueChanged.isNotEmpty())
        callHandler (element->onValueChanged,
                     { behaviour->getControlValue ({}).getNormal(), element->getId() }, "sliderValueChanged");
}

//==================================================================================================
// Text editors

void GuiActionManager::dispatchValueChangedAddresses (LayoutComponent& element)
{
    if (aliasTranslator.load() == nullptr)
        return;

    for (auto& text : element.valueChangedAddressesOut)
    {
        const auto address = parseControlAddress (text);
        const auto kind = kindOf (address);
        const auto value = element.getControlValue (address);

        // Only String and Real controls are written. A value without text reaches a String control
        // as the empty text, so clearing a field is passed on too.
        if (kind == ControlValue::String)
            dispatch (address, ControlAction (ControlAction::setStringType, ControlValue::string (textOf (value))));
        else if (kind == ControlValue::Real)
            dispatch (address, ControlAction (ControlAction::setRealType, ControlValue::real (value.getReal())));
    }
}

void GuiActionManager::textEditorTextChanged (juce::TextEditor& editor)
{
    // Unlike the Return and Escape handlers, which need the element as direct parent, this also
    // serves an editor nested in a widget.
    auto* element = layoutParentOf (editor);

    if (element == nullptr)
        return;

    if (element->onValueChanged.isNotEmpty())
        callHandler (element->onValueChanged, { editor.getText() }, "textEditorTextChanged");

    dispatchValueChangedAddresses (*element);
}

void GuiActionManager::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    auto* element = dynamic_cast<LayoutComponent*> (editor.getParentComponent());

    if (element == nullptr)
        return;

    // A text ending in "();" is a finished call and runs as it stands, without the editor's text.
    // Anything else must evaluate to a function: "send" is called with the text, "send();" is not.
    if (element->onSubmit.endsWith ("();"))
        runElementScript (element->onSubmit, "textEditorReturnKeyPressed");
    else if (element->onSubmit.isNotEmpty())
        callHandler (element->onSubmit, { editor.getText() }, "textEditorReturnKeyPressed");

    dispatchValueChangedAddresses (*element);
}

void GuiActionManager::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    auto* element = dynamic_cast<LayoutComponent*> (editor.getParentComponent());

    if (element == nullptr)
        return;

    // The same two forms as for Return, but Escape dispatches no addresses, so controls keep their
    // values.
    if (element->onEscape.endsWith ("();"))
        runElementScript (element->onEscape, "textEditorEscapeKeyPressed");
    else if (element->onEscape.isNotEmpty())
        callHandler (element->onEscape, { editor.getText() }, "textEditorEscapeKeyPressed");
}

//==================================================================================================
// Mouse events of layout components

void GuiActionManager::runMouseEvent (LayoutComponent* element, const juce::String& script, const juce::String& suffix,
                                      const juce::String& addressText, int event)
{
    if (element == nullptr)
        return;

    runElementScript (script, suffix);

    if (addressText.isEmpty())
        return;

    // Mouse events take canonical addresses only.
    control::ControlAddress address;
    // The result of parse is not needed, as validity is tested below. An alias ends there without
    // a dispatch.
    address.parse (addressText);

    ControlAction action;

    // Entering and leaving pass -1 because actionFor ignores the kind for them, which saves the
    // lookup. The action is used only once actionFor has filled it.
    if (address.isValid() && actionFor (event, event == enteredOrLeft ? -1 : kindOf (address), action))
        dispatch (address, action);
}

void GuiActionManager::leftMouseUp (LayoutComponent* e)
{
    // The element is tested here as well as in runMouseEvent, because the arguments read its
    // fields before that call. The handlers below do the same.
    if (e != nullptr)
        runMouseEvent (e, e->onLeftMouseUp.getText(), "LMouseUp", e->leftMouseUpAddressOut, released);
}

void GuiActionManager::leftMouseDown (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onLeftMouseDown, "LMouseDown", e->leftMouseDownAddressOut, pressed);
}

void GuiActionManager::rightMouseUp (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onRightMouseUp.getText(), "RMouseUp", e->rightMouseUpAddressOut, released);
}

void GuiActionManager::rightMouseDown (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onRightMouseDown, "RMouseDown", e->rightMouseDownAddressOut, pressed);
}

void GuiActionManager::mouseEntered (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onMouseEnter, "MouseEnter", e->mouseEnterAddressOut, enteredOrLeft);
}

void GuiActionManager::mouseExited (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onMouseExit, "MouseExit", e->mouseExitAddressOut, enteredOrLeft);
}

void GuiActionManager::mouseDoubleClicked (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onDblClick, "MouseDoubleClick", e->dblClickAddressOut, doubleClicked);
}

void GuiActionManager::itemDragEntered (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onItemDragEnter, "ItemDragEnter", e->itemDragEnterAddressOut, enteredOrLeft);
}

void GuiActionManager::itemDragExited (LayoutComponent* e)
{
    if (e != nullptr)
        runMouseEvent (e, e->onItemDragExit, "ItemDragExit", e->itemDragExitAddressOut, enteredOrLeft);
}

void GuiActionManager::mouseDragged (LayoutComponent* element)
{
    if (element == nullptr)
        return;

    // The position becomes a fraction of the element's size, with y counted from the bottom: at
    // (50, 25) in a 200 by 100 element, x is 0.25 and y is 0.75. jmax keeps an element of zero
    // size from dividing by zero. Nothing is clamped here, so a drag past the left edge to -20
    // gives x = -0.1.
    const auto mouse = element->getMouseXYRelative().toDouble();
    const auto x = mouse.x / juce::jmax (1, element->getWidth());
    const auto y = 1.0 - mouse.y / juce::jmax (1, element->getHeight());

    if (element->onMouseDrag.isNotEmpty())
        callHandler (element->onMouseDrag, { x, y }, "MouseDrag");

    auto first = true;

    // The first address takes x and each later one takes y: "a;b" sends x to a and y to b.
    for (auto& text : juce::StringArray::fromTokens (element->mouseDragAddressOut, ";", {}))
    {
        control::ControlAddress address;

        if (address.parse (text))
            dispatch (address, ControlAction (ControlAction::setNormalType, ControlValue::normal (first ? x : y)));

        // Cleared even when the first text did not parse, so an address keeps its axis by
        // position.
        first = false;
    }
}

//==================================================================================================
// Keys and component changes

bool GuiActionManager::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto description = key.getTextDescription();
    const auto modifiers = key.getModifiers().withoutMouseButtons().getRawFlags();

    // Every matching handler is called. Modifiers must agree exactly, so a handler for Ctrl+S
    // stays silent on Ctrl+Shift+S; mouse buttons are left out on both sides, so a held button
    // does not spoil the match.
    for (auto& [registered, handler] : keyPressHandlers)
        if (sameKeyCode (registered.getKeyCode(), key.getKeyCode())
             && registered.getModifiers().withoutMouseButtons().getRawFlags() == modifiers)
            callHandler (handler, { description }, "keyPressed");

    // The key is never consumed: JUCE goes on offering it to other listeners and parent
    // components, whatever the handlers do.
    return false;
}

void GuiActionManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // A mere move runs nothing; only a change of size counts.
    if (auto* element = dynamic_cast<LayoutComponent*> (&component); element != nullptr && wasResized)
        runElementScript (element->onResized, "componentMovedOrResized");
}

void GuiActionManager::componentVisibilityChanged (juce::Component& component)
{
    // Runs for showing and hiding alike; the script is not told which of them happened.
    if (auto* element = dynamic_cast<LayoutComponent*> (&component))
        runElementScript (element->onVisibilityChanged, "componentVisibilityChanged");
}

} // namespace maquillage
