/*
 * Wraps one widget as a node in a tree of styled components, passing text, control values, cursor
 * and effects on to the widget and reporting changes and mouse events to listeners. A style setter
 * called off the message thread posts itself as a message and runs again on the message thread,
 * where it writes the described style and then triggers its follow-up, such as a layout update.
 * Walks over the children treat direct children, scrolled content and the native proxy's children
 * as one sequence. The widget may be deleted before this component, so its pointer is cleared by a
 * component listener and tested before use.
 */
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutComponentWindow.h"
#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/NativeProxyComponent.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/DataSourceBinding.h"
#include "maquillage/scripting/SkinSource.h"
#include "maquillage/layout/StyleNumbers.h"
#include <limits>

namespace maquillage
{

namespace LayoutComponentMessages
{

/** A text to push to the widget, handed over from another thread. */
class TextMessage : public vice::MessageListener::Message
{
public:
    // handleMessage picks its case by this kind and then uses static_cast, so no other message
    // class may be posted with pushTextMessage.
    explicit TextMessage (const juce::String& newText)
        : Message (LayoutComponent::pushTextMessage, 0, 0, nullptr), text (newText)
    {
    }

    const juce::String text;
};

/** A style value set on another thread: the setter to run again on the message thread, holding
    its own copy of the value. */
class SetterMessage : public vice::MessageListener::Message
{
public:
    // The kind must lie between firstSetterMessage and lastSetterMessage, otherwise handleMessage
    // does not run the setter.
    SetterMessage (int kind, std::function<void (LayoutComponent&)> setterToRun)
        : Message (kind, 0, 0, nullptr), setter (std::move (setterToRun))
    {
    }

    const std::function<void (LayoutComponent&)> setter;
};

int now()
{
    return (int) juce::Time::getMillisecondCounter();
}

float readFloatArgument (const juce::StringArray& arguments, int index)
{
    constexpr double largest = std::numeric_limits<float>::max();
    // An index past the end reads as empty text, and text that yields no number becomes 0. The
    // clamp comes before the cast because converting a double outside float's range is undefined;
    // a reading of 1e300 becomes the largest float.
    return (float) juce::jlimit (-largest, largest, readStyleDecimal (arguments[index]).value_or (0.0));
}

int readIntArgument (const juce::StringArray& arguments, int index)
{
    // Only the leading integer counts: " 12px" reads as 12, and a missing argument reads as 0.
    return arguments[index].trimStart().getIntValue();
}

} // namespace LayoutComponentMessages

LayoutComponent::LayoutComponent (juce::Component* widget, const LayoutComponentStyle* style, SkinSource* source, bool shouldOwnChildren)
    : skinSource (source), ownsChildren (shouldOwnChildren)
{
    // The weak reference's shared state is made here, on the message thread, so that other
    // threads naming this component in their messages only ever read it.
    const juce::WeakReference<LayoutComponent> madeHere (this);

    // Without a style the widget argument is ignored: nothing is hosted or listened to, and the
    // mouse settings keep their defaults.
    if (style == nullptr)
        return;

    // Copied before the widget is hosted, because setHostedComponent reads the effect, cursor and
    // forced opacity from it.
    describedStyle = *style;

    if (describedStyle.isOnDesktop.getValue() > 0)
        setOpaque (true);

    setHostedComponent (widget);
    // Comes after hosting so that the widget stops taking clicks as well; child components of
    // either can still receive them.
    setHandlesMouseEvents (false);

    if (describedStyle.overflow.isSet() && describedStyle.overflow.getValue())
        makeViewport();
}

LayoutComponent::~LayoutComponent()
{
    // Weak references turn null before anything is taken apart, so a callListeners loop still
    // running further up the stack sees that the component is gone.
    masterReference.clear();
    dataSourceBinding.reset();

    // Asking without creating keeps a component destroyed late in shutdown from bringing a new
    // manager to life.
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->unregisterComponent (this, true);

    stopWatchingFocus();

    // The widget may outlive this component, so it must not keep pointers to it as a listener. If
    // the widget went first, componentBeingDeleted has already cleared the pointer.
    if (hostedComponent != nullptr)
    {
        hostedComponent->removeMouseListener (this);
        hostedComponent->removeComponentListener (this);
    }

    clearEffects();
    stopTimer();

    // The native proxy goes with the children it carries, while this component is still whole.
    nativeProxy.reset();

    // The viewport goes last, with the content proxy and the children it holds.
    if (viewport != nullptr)
        removeChildComponent (viewport.get());

    if (ownsChildren)
    {
        // Deletes the widget too when it is still a direct child, since ownership covers all
        // children alike.
        deleteAllChildren();
        return;
    }

    // Without ownership the widget is the application's: only the skin's own nodes go.
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        // Walking from the last index down keeps the remaining indexes valid while children are
        // removed.
        auto* child = getChildComponent (i);
        removeChildComponent (child);

        // The cast gives null for a child that is not a LayoutComponent, and deleting null does
        // nothing, so such children are only detached. The widget is spared even if it is a
        // LayoutComponent itself.
        if (child != hostedComponent)
            delete dynamic_cast<LayoutComponent*> (child);
    }
}

void LayoutComponent::setHostedComponent (juce::Component* widget)
{
    // Only the pointer is replaced here. When swapping widgets, call detachHostedComponent first,
    // or the old widget keeps this component as its listener.
    hostedComponent = widget;

    if (widget == nullptr)
        return;

    widget->addComponentListener (this);
    // Index 0 puts the widget behind the other children. Adding it calls childrenChanged before
    // returning, so hostedComponent has to be assigned already.
    addAndMakeVisible (widget, 0);
    fillWithWidget();
    // With false, only events on the widget itself arrive at the mouse handlers below, not those
    // of components nested inside it.
    widget->addMouseListener (this, false);
    applyEffect();
    applyCursor();

    if (describedStyle.forceOpaque.isSet())
    {
        widget->setOpaque (describedStyle.forceOpaque.getValue());
        setOpaque (describedStyle.forceOpaque.getValue());
    }

    makeNativeProxy();
}

void LayoutComponent::detachHostedComponent()
{
    // The widget remains a child component; what ends here is the listening and the stored
    // pointer.
    if (hostedComponent == nullptr)
        return;

    hostedComponent->removeMouseListener (this);
    hostedComponent->removeComponentListener (this);
    hostedComponent = nullptr;
}

juce::String LayoutComponent::getId() const
{
    // The widget's name wins over the component ID; setName writes both, so they differ only if
    // something renames one of them directly.
    return hostedComponent != nullptr ? hostedComponent->getName() : getComponentID();
}

void LayoutComponent::setName (const juce::String& newId)
{
    // For the id "play", the component ID and the widget's name become "play", while this
    // component's own name becomes "[play]".
    id.setText (newId, true);
    setComponentID (newId);
    juce::Component::setName ("[" + newId + "]");

    if (hostedComponent != nullptr)
        hostedComponent->setName (newId);
}

juce::String LayoutComponent::getText() const
{
    // The stored text is only a fallback: where a behaviour exists, its answer counts, including
    // text changed in the widget since the last setText.
    if (auto* behaviour = getBehaviour())
        return behaviour->getText();

    return text;
}

void LayoutComponent::setText (const juce::String& newText)
{
    // The text is stored on the message thread only, so a script thread never races a paint.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        // The message carries its own copy of the text. Until it is delivered, getText still
        // answers with the old one.
        postMessage (this, new LayoutComponentMessages::TextMessage (newText));
        return;
    }

    text = newText;
    pushText();
}

void LayoutComponent::pushText()
{
    // Equal text is not set again, which spares the widget a needless update; listeners are told
    // of the content in either case.
    if (auto* behaviour = getBehaviour(); behaviour != nullptr && behaviour->getText() != text)
        behaviour->setText (text);

    sendContentChanged();
}

void LayoutComponent::setTooltip (const juce::String& newTooltip)
{
    tooltip = newTooltip;

    // The cast gives null both without a widget and for one that takes no tooltip; the text is
    // then only stored here.
    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (hostedComponent))
        client->setTooltip (newTooltip);
}

control::ControlValue LayoutComponent::getControlValue (const control::ControlAddress& address) const
{
    if (auto* behaviour = getBehaviour())
        return behaviour->getControlValue (address);

    return {};
}

void LayoutComponent::setControlValue (const control::ControlAddress& address, const control::ControlValue& value)
{
    // Without a behaviour the value is dropped, matching getControlValue, which then answers with
    // an empty value.
    if (auto* behaviour = getBehaviour())
        behaviour->setControlValue (address, value);
}

bool LayoutComponent::applyTemplateArguments (const juce::StringPairArray& values)
{
    // Equal values stop here, so neither this component nor its children do any work and no
    // listener is called.
    if (values == templateArguments)
        return false;

    templateArguments = values;

    bool changed = id.hasPlaceholders() && id.applyValues (values);

    if (changed)
        setName (id.getText());

    // The call stands to the left of || here and below on purpose: with changed first,
    // short-circuiting would skip the remaining replacements once the id had changed.
    changed = describedStyle.classes.applyValuesToAll (values) || changed;

    // Script handlers keep their placeholders: values reach scripts as arguments
    // (getTemplateArguments), never as source text.
    changed = dragDescription.applyValues (values) || changed;

    changed = applyTemplateArgumentsToChildren (values) || changed;

    // A change in a child counts as well. Children have sent their own notice by now, so notices
    // climb from the deepest changed component up to the one the call began on.
    if (changed)
        sendStyleChanged();

    return changed;
}

bool LayoutComponent::applyTemplateArgumentsToChildren (const juce::StringPairArray& values)
{
    bool changed = false;

    for (int i = 0; i < getNumLayoutChildren(); ++i)
    {
        auto* child = getLayoutChild (i);

        // Children that are not layout components are reached through their additional behaviour;
        // those with neither are skipped.
        if (auto* layoutChild = dynamic_cast<LayoutComponent*> (child))
            changed = layoutChild->applyTemplateArguments (values) || changed;
        else if (auto* behaviour = ComponentAdditionalBehaviour::of (child))
            changed = behaviour->applyTemplateArguments (values) || changed;
    }

    return changed;
}

bool LayoutComponent::applyTemplateArgument (const juce::String& key, const juce::String& value)
{
    // Works on a copy, because applyTemplateArguments compares against the stored arguments:
    // changing those in place would make both sides equal and nothing would be applied.
    auto values = templateArguments;
    values.set (key, value);
    return applyTemplateArguments (values);
}

void LayoutComponent::getTemplateKeys (juce::StringArray& keys) const
{
    // Keys are appended to what the caller passes in, and a key used by two components appears
    // twice.
    keys.addArray (describedStyle.classes.collectKeys());

    // The script handlers' keys are collected although applyTemplateArguments leaves their text
    // alone, since scripts receive those values as arguments.
    for (const auto* handler : { &onClick, &onLeftMouseUp, &onRightMouseUp, &dragDescription })
        keys.addArray (handler->getPlaceholderKeys());

    for (int i = 0; i < getNumLayoutChildren(); ++i)
    {
        auto* child = getLayoutChild (i);

        if (auto* layoutChild = dynamic_cast<LayoutComponent*> (child))
            layoutChild->getTemplateKeys (keys);
        else if (auto* behaviour = ComponentAdditionalBehaviour::of (child))
            behaviour->getTemplateKeys (keys);
    }
}

int LayoutComponent::getNumLayoutChildren() const
{
    return getNumChildComponents() + (contentProxy != nullptr ? contentProxy->getNumLayoutChildren() : 0)
           + (nativeProxy != nullptr ? nativeProxy->getNumChildComponents() : 0);
}

juce::Component* LayoutComponent::getLayoutChild (int index) const
{
    // Indexes run through direct children, then scrolled content, then the native proxy. With 2, 3
    // and 1 of them, index 4 is scrolled child 4 - 2 = 2 and index 5 is native child 5 - 2 - 3 =
    // 0. The order must match the sum in getNumLayoutChildren.
    const auto own = getNumChildComponents();

    if (index < own)
        return getChildComponent (index);

    const auto scrolled = contentProxy != nullptr ? contentProxy->getNumLayoutChildren() : 0;

    if (index < own + scrolled)
        return contentProxy->getLayoutChild (index - own);

    // An index past the end gives null, as getChildComponent does for indexes out of range.
    return nativeProxy != nullptr ? nativeProxy->getChildComponent (index - own - scrolled) : nullptr;
}

void LayoutComponent::addListener (Listener* listener)
{
    // Adding a listener twice still means one call per event. The pointer is kept as given, so a
    // listener must remove itself before it is deleted.
    listeners.addIfNotAlreadyThere (listener);
}

void LayoutComponent::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void LayoutComponent::callListeners (Notify notify)
{
    const juce::WeakReference<LayoutComponent> alive (this);

    // Last added first; a listener may delete this component or change the list.
    for (int i = listeners.size(); --i >= 0;)
    {
        // Has to come before any use of listeners, which is gone together with the component.
        if (alive == nullptr)
            return;

        // The list may have shrunk during a call. If the third of three listeners removes itself
        // and the second, the size is 1, so index 1 is skipped and index 0 is still called.
        if (i < listeners.size())
            (listeners.getUnchecked (i)->*notify) (this);
    }
}

void LayoutComponent::sendStyleChanged()
{
    callListeners (&Listener::styleChanged);
}

void LayoutComponent::sendContentChanged()
{
    callListeners (&Listener::contentChanged);
}

void LayoutComponent::mouseDown (const juce::MouseEvent& e)
{
    // One event gives one notice: with several buttons held, right wins over left and left over
    // middle.
    if (e.mods.isRightButtonDown())
        callListeners (&Listener::rightMouseDown);
    else if (e.mods.isLeftButtonDown())
        callListeners (&Listener::leftMouseDown);
    else if (e.mods.isMiddleButtonDown())
        callListeners (&Listener::middleMouseDown);
}

void LayoutComponent::mouseUp (const juce::MouseEvent& e)
{
    // For a mouse-up event JUCE reports the buttons as they were just before release, so the
    // released button still counts as down here.
    if (e.mods.isRightButtonDown())
        callListeners (&Listener::rightMouseUp);
    else if (e.mods.isLeftButtonDown())
        callListeners (&Listener::leftMouseUp);
    else if (e.mods.isMiddleButtonDown())
        callListeners (&Listener::middleMouseUp);
}

void LayoutComponent::mouseEnter (const juce::MouseEvent&)
{
    callListeners (&Listener::mouseEntered);
}

void LayoutComponent::mouseExit (const juce::MouseEvent&)
{
    callListeners (&Listener::mouseExited);
}

void LayoutComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    callListeners (&Listener::mouseDoubleClicked);
}

void LayoutComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (const auto description = dragDescription.getText(); description.isNotEmpty())
    {
        // Without a drag container among the parents no drag starts, yet the listeners still hear
        // of the movement.
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        {
            // The event may come from the widget, so it is converted to this component's
            // coordinates first. Negating the position keeps the image under the pointer: a press
            // at (30, 10) gives (-30, -10), placing the image's corner 30 left of and 10 above it.
            const auto offset = -e.getEventRelativeTo (this).getPosition();
            container->startDragging (description, this, juce::ScaledImage (createDragImage()), true, &offset, &e.source);
        }
    }

    callListeners (&Listener::mouseDragged);
}

void LayoutComponent::setCursor (const juce::String& cursorText)
{
    describedStyle.cursor = cursorText;
    applyCursor();
    passCursorToChildren();
}

void LayoutComponent::applyCursor()
{
    if (! describedStyle.cursor.isSet())
    {
        cursor = juce::MouseCursor::NormalCursor;
        return;
    }

    auto* source = skinSource;
    // The cursor may name an image, which is fetched through the skin source; with no source the
    // lookup gives an empty image.
    cursor = describedStyle.cursor.getMouseCursor ([source] (const juce::String& path)
                                                   { return source != nullptr ? source->getImage (path, -1) : juce::Image(); });
    setMouseCursor (cursor);

    if (hostedComponent != nullptr)
        hostedComponent->setMouseCursor (cursor);
}

void LayoutComponent::passCursorToChildren()
{
    // A cursor that is itself taken from the parent is not passed on; the children wait until the
    // parent hands down a real one.
    if (! describedStyle.cursor.isSet() || describedStyle.cursor.isFromParent())
        return;

    const auto cursorText = describedStyle.cursor.toString();

    for (int i = 0; i < getNumLayoutChildren(); ++i)
        if (auto* child = dynamic_cast<LayoutComponent*> (getLayoutChild (i)))
            if (child->describedStyle.cursor.isSet() && child->describedStyle.cursor.isFromParent())
                child->setCursor (cursorText);
}

void LayoutComponent::refreshStyle()
{
    // The behaviour restyles the widget first, because applyOpacity then reads the widget's
    // opacity.
    if (auto* behaviour = getBehaviour())
        behaviour->applyStyle (describedStyle, skinSource, true);

    applyOpacity();
    sendStyleChanged();
}

void LayoutComponent::applyOpacity()
{
    // A forced opacity overrides the widget's own and applies to both components, or to this one
    // alone when there is no widget.
    if (describedStyle.forceOpaque.isSet())
    {
        if (hostedComponent != nullptr)
            hostedComponent->setOpaque (describedStyle.forceOpaque.getValue());

        setOpaque (describedStyle.forceOpaque.getValue());
        return;
    }

    // Otherwise this component follows its widget, and without a widget it is not opaque.
    const auto widgetIsOpaque = hostedComponent != nullptr && hostedComponent->isOpaque();

    if (hostedComponent != nullptr)
        hostedComponent->setOpaque (widgetIsOpaque);

    setOpaque (widgetIsOpaque);
}

void LayoutComponent::applyEffect()
{
    using namespace LayoutComponentMessages;

    if (! describedStyle.effect.isSet())
    {
        clearEffects();
        return;
    }

    const auto& arguments = describedStyle.effect.getValue();
    // The first argument names the effect and its parameters start at index 1. A name matching no
    // branch changes nothing.
    const auto name = arguments[0];

    if (hostedComponent == nullptr)
        return;

    if (name == "opacity")
    {
        hostedComponent->setAlpha (readFloatArgument (arguments, 1));
    }
    else if (name == "glow")
    {
        // The widget keeps only a raw pointer to its effect, so it is detached before the other
        // effect objects are destroyed.
        hostedComponent->setComponentEffect (nullptr);
        dropShadowEffect.reset();
        desaturateEffect.reset();

        if (glowEffect == nullptr)
            glowEffect = std::make_unique<juce::GlowEffect>();

        // The colour is read as hexadecimal ARGB, so ff00ff00 is opaque green; colour names are
        // not looked up.
        glowEffect->setGlowProperties (readFloatArgument (arguments, 1), juce::Colour::fromString (arguments[2].trim()));
        hostedComponent->setComponentEffect (glowEffect.get());
    }
    else if (name == "shadow")
    {
        hostedComponent->setComponentEffect (nullptr);
        glowEffect.reset();
        desaturateEffect.reset();

        if (dropShadowEffect == nullptr)
            dropShadowEffect = std::make_unique<juce::DropShadowEffect>();

        // The arguments shadow, 6, 0.5, 0, 2 give a radius of 6, black at half opacity and an
        // offset of 2 pixels down. A radius of 2000 is cut to 1000 and an opacity of 1.5 to 1.
        const auto radius = juce::jlimit (0, 1000, juce::roundToInt (readFloatArgument (arguments, 1)));
        const auto opacity = juce::jlimit (0.0f, 1.0f, readFloatArgument (arguments, 2));
        dropShadowEffect->setShadowProperties ({ juce::Colours::black.withAlpha (opacity), radius,
                                                 { readIntArgument (arguments, 3), readIntArgument (arguments, 4) } });
        hostedComponent->setComponentEffect (dropShadowEffect.get());
    }
    else if (name == "desaturate")
    {
        hostedComponent->setComponentEffect (nullptr);
        glowEffect.reset();
        dropShadowEffect.reset();

        if (desaturateEffect == nullptr)
            desaturateEffect = std::make_unique<DesaturateEffect>();

        hostedComponent->setComponentEffect (desaturateEffect.get());
    }
}

void LayoutComponent::clearEffects()
{
    // Detaching comes first here too, or the widget would be left pointing at a destroyed effect.
    if (hostedComponent != nullptr)
        hostedComponent->setComponentEffect (nullptr);

    glowEffect.reset();
    dropShadowEffect.reset();
    desaturateEffect.reset();
}

void LayoutComponent::reapplyEffect()
{
    // Clearing first means that the effect object is built anew; applyEffect alone would reuse one
    // of the same kind.
    clearEffects();
    applyEffect();
}

void LayoutComponent::setHandlesMouseEvents (bool shouldHandle)
{
    // The second argument stays true, so child components receive clicks even while this component
    // lets them through.
    setInterceptsMouseClicks (shouldHandle, true);

    if (hostedComponent != nullptr)
        hostedComponent->setInterceptsMouseClicks (shouldHandle, true);
}

void LayoutComponent::notifyAddedToLayout()
{
    if (auto* behaviour = getBehaviour())
        behaviour->addedToLayout();
}

void LayoutComponent::notifyLaidOut()
{
    if (auto* behaviour = getBehaviour())
        behaviour->laidOut();
}

void LayoutComponent::grabKeyboardFocusAsync()
{
    // The focus is taken when the message is handled, after the current call has returned.
    postMessage (this, new vice::MessageListener::Message (grabFocusMessage, 0, 0, nullptr));
}

void LayoutComponent::handleMessage (const vice::MessageListener::Message& message)
{
    switch (message.intParameter1)
    {
        case grabFocusMessage:
            grabKeyboardFocus();
            break;

        case desktopModeMessage:
            setOnDesktop (message.intParameter2, message.intParameter3 != 0);
            break;

        case pushTextMessage:
            text = static_cast<const LayoutComponentMessages::TextMessage&> (message).text;
            pushText();
            break;

        default:
            // The range check and the cast must both succeed, so a different message class with a
            // kind in this range is ignored.
            if (message.intParameter1 >= firstSetterMessage && message.intParameter1 <= lastSetterMessage)
                if (auto* setter = dynamic_cast<const LayoutComponentMessages::SetterMessage*> (&message))
                    setter->setter (*this);

            break;
    }
}

//==============================================================================================
// Setters callable from any thread

template <typename Property, typename Then>
void LayoutComponent::setStyleProperty (int kind, Property LayoutComponentStyle::*member, const Property& value, Then then)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        // The lambda copies value, because the caller's reference may be gone when it runs. On the
        // message thread the repeated call passes the thread check and takes the direct path
        // below.
        postMessage (this, new LayoutComponentMessages::SetterMessage (kind, [kind, member, value, then] (LayoutComponent& c)
                                                                      { c.setStyleProperty (kind, member, value, then); }));
        return;
    }

    // The value is stored before then runs, since follow-ups such as those of setSizeProperty and
    // setColour read it back from describedStyle.
    describedStyle.*member = value;
    then (*this);
}

void LayoutComponent::relayoutFromParent (bool animate)
{
    // With no layout manager the new value simply stays in the style.
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->updateLayout (this, animate, true, false, LayoutComponentMessages::now());
}

template <typename Property>
void LayoutComponent::setAndRelayout (int kind, Property LayoutComponentStyle::*member, const Property& value, bool animate)
{
    setStyleProperty (kind, member, value, [animate] (LayoutComponent& c) { c.relayoutFromParent (animate); });
}

void LayoutComponent::setSizeProperty (int kind, LayoutPosition LayoutComponentStyle::*member, const LayoutPosition& value,
                                       bool resizeNow)
{
    setStyleProperty (kind, member, value, [member, resizeNow] (LayoutComponent& c)
    {
        auto* manager = LayoutManager::getInstanceWithoutCreating();
        auto* parent = c.getLayoutParent();

        // With a parent and a manager, a width of 200 only updates the parent's layout, which
        // works out the size. With resizeNow, or with either of them absent, the component is set
        // to 200 pixels at once and its height is kept.
        if (parent != nullptr && manager != nullptr && ! resizeNow)
        {
            manager->updateLayout (parent, false, false, false, LayoutComponentMessages::now());
            return;
        }

        const auto pixels = (c.describedStyle.*member).getValue();

        // Comparing member pointers tells the two dimensions apart; anything other than width is
        // treated as the height, so only those two may be passed in.
        if (member == &LayoutComponentStyle::width)
            c.juce::Component::setSize (pixels, c.getHeight());
        else
            c.juce::Component::setSize (c.getWidth(), pixels);

        if (manager != nullptr)
            manager->updateLayout (&c, resizeNow, false, false, LayoutComponentMessages::now());
    });
}

void LayoutComponent::setColour (int kind, LayoutColor LayoutComponentStyle::*member, const LayoutColor& value,
                                 void (ComponentAdditionalBehaviour::*tellWidget) (juce::String))
{
    setStyleProperty (kind, member, value, [member, tellWidget] (LayoutComponent& c)
    {
        // The widget is told the colour as juce::Colour's hexadecimal text, ffff0000 for opaque
        // red. Listeners are called even if there is no behaviour to tell.
        if (auto* behaviour = c.getBehaviour())
            (behaviour->*tellWidget) ((c.describedStyle.*member).getValue().toString());

        c.sendStyleChanged();
    });
}

void LayoutComponent::setBackgroundImage (LayoutString value)
{
    // The first argument is the message kind. The setters from here on use 3 to 30 without
    // repeats; a new one needs a number inside handleMessage's setter range that none of its other
    // cases claims.
    setStyleProperty (3, &LayoutComponentStyle::backgroundImage, value, [] (LayoutComponent& c) { c.refreshStyle(); });
}

void LayoutComponent::setDesktopFlags (LayoutInt value)
{
    setStyleProperty (4, &LayoutComponentStyle::desktopFlags, value, [] (LayoutComponent& c) { c.reapplyDesktopMode(); });
}

// Margins and paddings request a layout update right after being stored, without animation.
void LayoutComponent::setMarginTop (LayoutInt value) { setAndRelayout (5, &LayoutComponentStyle::marginTop, value, false); }
void LayoutComponent::setMarginBottom (LayoutInt value) { setAndRelayout (6, &LayoutComponentStyle::marginBottom, value, false); }
void LayoutComponent::setMarginLeft (LayoutInt value) { setAndRelayout (7, &LayoutComponentStyle::marginLeft, value, false); }
void LayoutComponent::setMarginRight (LayoutInt value) { setAndRelayout (8, &LayoutComponentStyle::marginRight, value, false); }
void LayoutComponent::setPaddingTop (LayoutInt value) { setAndRelayout (9, &LayoutComponentStyle::paddingTop, value, false); }
void LayoutComponent::setPaddingBottom (LayoutInt value) { setAndRelayout (10, &LayoutComponentStyle::paddingBottom, value, false); }
void LayoutComponent::setPaddingLeft (LayoutInt value) { setAndRelayout (11, &LayoutComponentStyle::paddingLeft, value, false); }
void LayoutComponent::setPaddingRight (LayoutInt value) { setAndRelayout (12, &LayoutComponentStyle::paddingRight, value, false); }

void LayoutComponent::setWidth (LayoutPosition value, bool resizeNow) { setSizeProperty (13, &LayoutComponentStyle::width, value, resizeNow); }
// The size limits are only stored: unlike the position limits below, they request no layout
// update, so a new limit waits for the next one.
void LayoutComponent::setMaxWidth (LayoutPosition value) { setStyleProperty (14, &LayoutComponentStyle::maxWidth, value, [] (LayoutComponent&) {}); }
void LayoutComponent::setMinWidth (LayoutPosition value) { setStyleProperty (15, &LayoutComponentStyle::minWidth, value, [] (LayoutComponent&) {}); }
void LayoutComponent::setHeight (LayoutPosition value, bool resizeNow) { setSizeProperty (16, &LayoutComponentStyle::height, value, resizeNow); }
void LayoutComponent::setMaxHeight (LayoutPosition value) { setStyleProperty (17, &LayoutComponentStyle::maxHeight, value, [] (LayoutComponent&) {}); }
void LayoutComponent::setMinHeight (LayoutPosition value) { setStyleProperty (18, &LayoutComponentStyle::minHeight, value, [] (LayoutComponent&) {}); }

// Only x and y let the caller choose animation; their limits pass false.
void LayoutComponent::setX (LayoutPosition value, bool animate) { setAndRelayout (19, &LayoutComponentStyle::x, value, animate); }
void LayoutComponent::setMaxX (LayoutPosition value) { setAndRelayout (20, &LayoutComponentStyle::maxX, value, false); }
void LayoutComponent::setMinX (LayoutPosition value) { setAndRelayout (21, &LayoutComponentStyle::minX, value, false); }
void LayoutComponent::setY (LayoutPosition value, bool animate) { setAndRelayout (22, &LayoutComponentStyle::y, value, animate); }
void LayoutComponent::setMaxY (LayoutPosition value) { setAndRelayout (23, &LayoutComponentStyle::maxY, value, false); }
void LayoutComponent::setMinY (LayoutPosition value) { setAndRelayout (24, &LayoutComponentStyle::minY, value, false); }

void LayoutComponent::setBorderColour (LayoutColor value)
{
    setColour (25, &LayoutComponentStyle::borderColor, value, &ComponentAdditionalBehaviour::setBorderColour);
}

void LayoutComponent::setBorderColourOver (LayoutColor value)
{
    setColour (26, &LayoutComponentStyle::borderColorOver, value, &ComponentAdditionalBehaviour::setBorderColourOver);
}

void LayoutComponent::setBackgroundColour (LayoutColor value)
{
    setColour (27, &LayoutComponentStyle::backgroundColor, value, &ComponentAdditionalBehaviour::setBackgroundColour);
}

void LayoutComponent::setBackgroundColourActive (LayoutColor value)
{
    setColour (28, &LayoutComponentStyle::backgroundColorActive, value, &ComponentAdditionalBehaviour::setBackgroundColourActive);
}

void LayoutComponent::setBackgroundOverlayColour (LayoutColor value)
{
    setColour (29, &LayoutComponentStyle::backgroundOverlayColor, value, &ComponentAdditionalBehaviour::setBackgroundOverlayColour);
}

void LayoutComponent::setBackgroundOverlayColourActive (LayoutColor value)
{
    setColour (30, &LayoutComponentStyle::backgroundOverlayColorActive, value,
               &ComponentAdditionalBehaviour::setBackgroundOverlayColourActive);
}

void LayoutComponent::childrenChanged()
{
    moveChildrenIntoProxy();
    moveChildrenIntoNativeProxy();
    // Comes after both moves; the walk covers the proxies too, so a child that has just been moved
    // still inherits the cursor.
    passCursorToChildren();
}

void LayoutComponent::enablementChanged()
{
    // isEnabled takes the parents into account, so the widget is also disabled when a component
    // further up is.
    if (hostedComponent != nullptr)
        hostedComponent->setEnabled (isEnabled());
}

void LayoutComponent::fillWithWidget()
{
    // Local bounds start at (0, 0), so the widget covers this component exactly, and a viewport
    // does the same.
    if (hostedComponent != nullptr)
        hostedComponent->setBounds (getLocalBounds());

    if (viewport != nullptr)
        viewport->setBounds (getLocalBounds());
}

void LayoutComponent::resized()
{
    fillWithWidget();
    // The scroll bars are decided only after the viewport has its new size.
    decideScrollBars();
    sizeDropHighlightPainters();
}

void LayoutComponent::moved()
{
    fillWithWidget();
}

void LayoutComponent::userTriedToCloseWindow()
{
    // Closing hides the window instead of deleting it. Both styles record this, so that neither
    // still describes the component as visible.
    setVisible (false);
    displayedStyle.visible.setValue (false);
    describedStyle.visible.setValue (false);
}

void LayoutComponent::componentBeingDeleted (juce::Component& component)
{
    // Clearing the pointer is what lets the null checks elsewhere, including the destructor's,
    // skip a widget deleted by its owner.
    if (&component == hostedComponent)
        hostedComponent = nullptr;
}

} // namespace maquillage
