/*
 * Changes the component tree at run time: classes, children, switch cases, visibility, widgets,
 * attributes and desktop windows. Most operations that take an id can be called from another
 * thread; postElsewhere then packs the arguments into a TreeOperation, and handleTreeMessage runs
 * the same method again on the message thread. A change usually edits the described style or the
 * tree first and then asks for a layout pass, which does the actual showing and moving.
 * Registration has to follow every change of a component's widget or addresses, and
 * refreshControlAddresses comes after that.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/ElementAttributes.h"
#include "maquillage/layout/HighlightClasses.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/SkinDocument.h"

namespace maquillage
{

namespace LayoutManagerTreeHelpers
{

/** A tree operation handed over from another thread. It carries ids, never components: a
    component found on one thread may be gone by the time the message thread runs. */
class TreeMessage : public vice::MessageListener::Message
{
public:
    // The operation's kind is also the message's kind, which is how handleTreeMessage knows what
    // to cast to. The operation is copied, so the caller's strings need not outlive the call.
    explicit TreeMessage (const LayoutManager::TreeOperation& op) : Message (op.kind, 0, 0, nullptr), operation (op) {}

    const LayoutManager::TreeOperation operation;

    /** Set by the message thread to what the operation answered (a waiting caller reads it). */
    std::shared_ptr<std::atomic<bool>> answer = std::make_shared<std::atomic<bool>> (false);
};

/** A posted operation on a component given by pointer: held weakly, dropped when it died. */
class ComponentMessage : public vice::MessageListener::Message
{
public:
    // What the two flags mean depends on the kind: visible and animate for visibilityMessage,
    // while reapplyClassesMessage uses only the first.
    ComponentMessage (int kind, LayoutComponent* c, bool flag1, bool flag2)
        : Message (kind, 0, 0, nullptr), component (c), first (flag1), second (flag2)
    {
    }

    const juce::WeakReference<LayoutComponent> component;
    const bool first, second;
};

// Stamp for a layout pass. The counter is an unsigned 32-bit number of milliseconds, so as an int
// it turns negative after about 24.8 days: a larger stamp is not necessarily a later one.
int now()
{
    return (int) juce::Time::getMillisecondCounter();
}

bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

/** Calls visit on every layout component below the component, children from the last to the first,
    a child before its own children, skipping the subtrees of other switches. */
template <typename Visitor>
void visitCase (LayoutComponent& component, const juce::String& switchId, Visitor&& visit)
{
    for (int i = component.getNumLayoutChildren(); --i >= 0;)
    {
        auto* child = dynamic_cast<LayoutComponent*> (component.getLayoutChild (i));

        // A child without a switch id belongs to the case around it and is visited. One with a
        // different switch id is left out with everything below it, since that switch manages its
        // own cases.
        if (child == nullptr || (child->switchId.isNotEmpty() && child->switchId != switchId))
            continue;

        // The visitor runs before the child's own children are counted, so it may take a widget
        // out of the child it is given.
        visit (*child);
        visitCase (*child, switchId, visit);
    }
}

/** Every layout component below the component, children before their parent, in child order. */
template <typename Visitor>
void visitChildrenFirst (LayoutComponent& component, Visitor&& visit)
{
    for (int i = 0; i < component.getNumLayoutChildren(); ++i)
    {
        if (auto* child = dynamic_cast<LayoutComponent*> (component.getLayoutChild (i)))
        {
            visitChildrenFirst (*child, visit);
            visit (*child);
        }
    }
}

/** The layout components above the component, up to the root. */
int depthOf (const LayoutComponent& component)
{
    // The root has depth 0 and a layout component directly in it depth 1. Holders in between that
    // are not layout components do not count.
    int depth = 0;

    for (auto* c = component.findParentComponentOfClass<LayoutComponent>(); c != nullptr;
         c = c->findParentComponentOfClass<LayoutComponent>())
        ++depth;

    return depth;
}

} // namespace LayoutManagerTreeHelpers

//==============================================================================================
// Hand-over to the message thread

bool LayoutManager::postComponentElsewhere (int kind, LayoutComponent* component, bool flag1, bool flag2)
{
    // False tells the caller that it is on the message thread already and must do the work itself.
    if (LayoutManagerTreeHelpers::onMessageThread())
        return false;

    postMessage (this, new LayoutManagerTreeHelpers::ComponentMessage (kind, component, flag1, flag2));
    return true;
}

bool LayoutManager::postElsewhere (const TreeOperation& operation)
{
    // Callers return at once when this is true. When the message arrives, the same method is
    // called again on the message thread, gets false here and carries on, so an operation is
    // posted only once.
    if (LayoutManagerTreeHelpers::onMessageThread())
        return false;

    postMessage (this, new LayoutManagerTreeHelpers::TreeMessage (operation));
    return true;
}

void LayoutManager::handleTreeMessage (const vice::MessageListener::Message& message)
{
    using namespace LayoutManagerTreeHelpers;

    switch (message.intParameter1)
    {
        case reapplyClassesMessage:
        case visibilityMessage:
        {
            // visibilityMessage is posted in two forms: by id from setComponentsVisibility and by
            // pointer from setComponentVisibility. The type of the message tells them apart, so
            // this cast has to be a checked one.
            if (auto* byId = dynamic_cast<const TreeMessage*> (&message))
            {
                setComponentsVisibility (byId->operation.id, byId->operation.flag1, byId->operation.flag2);
                return;
            }

            const auto& posted = static_cast<const ComponentMessage&> (message);

            if (auto* component = posted.component.get())
            {
                if (message.intParameter1 == reapplyClassesMessage)
                    reapplyClasses (component, posted.first);
                else
                    setComponentVisibility (component, posted.first, posted.second);
            }

            return;
        }

        case invokeMethodMessage:
        case addClassMessage:
        case removeClassMessage:
        case modifyClassesMessage:
        case templateArgumentMessage:
        case appendChildMessage:
        case appendChildAgainMessage:
        case insertBeforeMessage:
        case insertAfterMessage:
        case removeChildMessage:
        case removeAllChildrenMessage:
        {
            // Each of these kinds must be posted as a TreeMessage, because the cast is unchecked.
            // The answer is stored before the handler returns, for a caller waiting in
            // invokeMethod.
            const auto& posted = static_cast<const TreeMessage&> (message);
            posted.answer->store (runTreeOperation (posted.operation));
            return;
        }

        default:
            return;
    }
}

bool LayoutManager::runTreeOperation (const TreeOperation& op)
{
    // Only invokeMethod and setTemplateArgument have an answer of their own. The other operations
    // report true even if no component has the id.
    switch (op.kind)
    {
        case invokeMethodMessage: return invokeMethod (op.id, op.first, op.second, true);
        case addClassMessage: addClass (op.id, op.first, op.flag1, op.flag2); break;
        case removeClassMessage: removeClass (op.id, op.first, op.flag1, op.flag2); break;
        case modifyClassesMessage: modifyClasses (op.id, op.first, op.second, op.flag1, op.flag2); break;
        case templateArgumentMessage: return setTemplateArgument (op.id, op.first, op.second);
        case appendChildMessage:
        case appendChildAgainMessage: appendChild (op.id, op.first); break;
        case insertBeforeMessage: insertBefore (op.id, op.first); break;
        case insertAfterMessage: insertAfter (op.id, op.first); break;
        case removeChildMessage: removeChild (op.id, op.number); break;
        case removeAllChildrenMessage: removeAllChildren (op.id, op.number); break;
        default: break;
    }

    return true;
}

//==============================================================================================
// Classes

void LayoutManager::restyle (LayoutComponent& c, bool notify)
{
    auto& style = c.describedStyle;
    // Read before unsetAll clears it: when the last class with an effect is removed, reapplyEffect
    // must still run to take the old effect away.
    const auto hadEffect = style.effect.isSet();

    style.unsetAll (false);
    // The style is rebuilt from the class list alone, so a caller changes that list first and
    // calls restyle afterwards.
    style.resolveClasses (styleClasses);

    if (style.cursor.isSet())
        c.setCursor (style.cursor.toString());

    if (auto* behaviour = ComponentAdditionalBehaviour::of (c.getHostedComponent()))
        behaviour->applyStyle (style, skinSource, true);

    if (notify)
        c.sendStyleChanged();

    if (hadEffect || style.effect.isSet())
        c.reapplyEffect();
}

void LayoutManager::layoutFromAncestor (LayoutComponent& c, bool animate)
{
    // The pass starts at the parent because a changed component can shift its stacked siblings.
    // Without a layout parent it starts at the component, and only what is below it is laid out.
    auto* ancestor = c.getLayoutParent();
    updateLayout (ancestor != nullptr ? ancestor : &c, animate, false, false, LayoutManagerTreeHelpers::now());
}

void LayoutManager::addClass (const juce::String& id, const juce::String& classList, bool relayout, bool animate)
{
    if (postElsewhere ({ addClassMessage, id, classList, {}, relayout, animate }))
        return;

    if (auto* c = findComponent (id))
        addClassTo (*c, classList, relayout, animate);
}

void LayoutManager::addClassTo (LayoutComponent& c, const juce::String& classList, bool relayout, bool animate)
{
    PlaceholderStringArray added;
    added.addClassTokens (classList, true);

    // A class the component already has keeps its place in the list and is not added twice.
    for (const auto& name : added)
        if (! c.describedStyle.classes.containsText (name.getText()))
            c.describedStyle.classes.add (name);

    // Runs even if the list brought nothing new, so an empty class list still rebuilds the style.
    restyle (c, true);

    if (relayout)
        updateLayout (&c, animate, true, false, LayoutManagerTreeHelpers::now());
}

void LayoutManager::removeClass (const juce::String& id, const juce::String& classList, bool relayout, bool animate)
{
    if (postElsewhere ({ removeClassMessage, id, classList, {}, relayout, animate }))
        return;

    if (auto* c = findComponent (id))
        removeClassFrom (*c, classList, relayout, animate);
}

void LayoutManager::removeClassFrom (LayoutComponent& c, const juce::String& classList, bool relayout, bool animate)
{
    PlaceholderStringArray removed;
    removed.addClassTokens (classList, true);

    for (const auto& name : removed)
        c.describedStyle.classes.removeText (name.getText(), false);

    // Unlike addClassTo, this does not send the style change notification.
    restyle (c, false);

    if (relayout)
        layoutFromAncestor (c, animate);
}

void LayoutManager::modifyClasses (const juce::String& id, const juce::String& classesToRemove, const juce::String& classesToAdd,
                                   bool relayout, bool animate)
{
    // Posted as one operation, so no other message can run between the removal and the addition.
    if (postElsewhere ({ modifyClassesMessage, id, classesToRemove, classesToAdd, relayout, animate }))
        return;

    // The removal asks for no layout of its own; the pass requested by addClass covers both steps,
    // and the state in between is never laid out.
    removeClass (id, classesToRemove, false, false);
    addClass (id, classesToAdd, relayout, animate);
}

bool LayoutManager::hasClass (const juce::String& id, const juce::String& className) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* c = findComponent (id);
    // A component whose widget has no additional behaviour answers false even if the class is in
    // its list.
    return c != nullptr && ComponentAdditionalBehaviour::of (c->getHostedComponent()) != nullptr
           && c->describedStyle.classes.containsText (className);
}

void LayoutManager::editStyleClass (const juce::String& className, const juce::String& property, const juce::String& value)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto entry = styleClasses.find (className.hashCode64());

    if (entry == styleClasses.end())
        return;

    // The class's resolved style with the property changed; its class list stays its own, so the
    // class never comes to name itself.
    entry->second.style.setProperty (property, value);

    if (root == nullptr)
        return;

    // Each component that uses the class resolves its style again from the changed entry, so the
    // entry has to be edited before this walk. Every match then starts a layout pass from its own
    // parent.
    LayoutManagerTreeHelpers::visitChildrenFirst (*root, [this, &className] (LayoutComponent& c)
    {
        if (! c.describedStyle.classes.containsText (className))
            return;

        c.describedStyle.unsetAll (false);
        c.describedStyle.resolveClasses (styleClasses);

        if (auto* behaviour = ComponentAdditionalBehaviour::of (c.getHostedComponent()))
            behaviour->applyStyle (c.describedStyle, skinSource, true);

        layoutFromAncestor (c, false);
    });
}

//==============================================================================================
// Children

void LayoutManager::buildXmlInto (LayoutComponent& parent, const juce::String& xml, int index)
{
    // Scripts may append into what they appended before, so a fragment may nest only as deep as
    // the tree still allows; its wrapper stands at the parent's own level.
    const auto room = maxBuildDepth - LayoutManagerTreeHelpers::depthOf (parent);
    juce::String error;
    // A document needs a single root element, while a fragment may hold several siblings or none;
    // the block wrapper provides that root. If maxBuildDepth were 10, a parent at depth 3 would
    // leave room for 7 levels.
    const auto block = parseSkinDocument ("<block>" + xml + "</block>", error, room);

    if (block == nullptr)
    {
        DeveloperConsole::getInstance().log ("Elements not added to " + parent.getId() + ": " + error, DeveloperConsole::error);
        return;
    }

    // buildChildren collects the default case of each switch it meets. They are applied only after
    // the new children exist and are laid out, because switchCase looks its cases up in the tree.
    std::unordered_map<juce::String, juce::String> defaultCases;
    buildChildren (*block, &parent, defaultCases, index, true);
    // Forced, so the new children get their bounds even while layout updates are held back.
    layoutChildren (LayoutManagerTreeHelpers::now(), &parent, true, false, true);

    for (const auto& [switchId, caseId] : defaultCases)
        if (getSwitchCase (switchId) != caseId)
            switchCase (switchId, caseId);

    refreshControlAddresses();
}

void LayoutManager::appendChild (const juce::String& id, const juce::String& xml)
{
    if (postElsewhere ({ appendChildMessage, id, xml, {} }))
        return;

    // The index -1 adds the new elements after the existing children.
    if (auto* parent = findComponent (id))
        buildXmlInto (*parent, xml, -1);
}

void LayoutManager::insertXml (const juce::String& id, const juce::String& xml, int offset)
{
    auto* sibling = findComponent (id);
    auto* parent = sibling != nullptr ? sibling->findParentComponentOfClass<LayoutComponent>() : nullptr;

    // With the sibling at index 2, an offset of 0 puts the new elements at 2, in front of it, and
    // an offset of 1 puts them at 3, behind it. An unknown id, or a sibling without a layout
    // parent, adds nothing.
    if (parent != nullptr)
        buildXmlInto (*parent, xml, parent->getIndexOfChildComponent (sibling) + offset);
}

void LayoutManager::insertBefore (const juce::String& id, const juce::String& xml)
{
    if (! postElsewhere ({ insertBeforeMessage, id, xml, {} }))
        insertXml (id, xml, 0);
}

void LayoutManager::insertAfter (const juce::String& id, const juce::String& xml)
{
    if (! postElsewhere ({ insertAfterMessage, id, xml, {} }))
        insertXml (id, xml, 1);
}

void LayoutManager::removeComponent (LayoutComponent* c, int fadeMs)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (c == nullptr)
        return;

    // The root and the desktop's screen belong to the manager, which deletes them itself.
    if (c == root.get() || c == screenComponent.get())
    {
        DeveloperConsole::getInstance().log ("Cannot remove the skin's root: " + c->getId(), DeveloperConsole::warning);
        return;
    }

    if (fadeMs >= 1 && c->isShowing())
        juce::Desktop::getInstance().getAnimator().fadeOut (c, fadeMs);

    if (auto* parent = c->getParentComponent())
        parent->removeChildComponent (c);

    // Windows that came from this component must be back below it, or off the manager's lists,
    // before it is deleted. Unregistering also has to happen while the component still exists, so
    // that no index is left pointing to it.
    takeBackDesktopChildren (*c);
    unregisterComponent (c, true);
    cancelAnimations (c, true);
    delete c;
}

void LayoutManager::removeChild (const juce::String& id, int fadeMs)
{
    // An unknown id gives a null component, which removeComponent ignores.
    if (! postElsewhere ({ removeChildMessage, id, {}, {}, false, false, fadeMs }))
        removeComponent (findComponent (id), fadeMs);
}

void LayoutManager::removeAllChildren (const juce::String& id, int fadeMs)
{
    if (postElsewhere ({ removeAllChildrenMessage, id, {}, {}, false, false, fadeMs }))
        return;

    auto* parent = findComponent (id);

    if (parent == nullptr)
        return;

    // The widget the parent hosts and its viewport are not children of the element: they stay.
    for (int i = parent->getNumLayoutChildren(); --i >= 0;)
    {
        auto* child = parent->getLayoutChild (i);

        if (child == nullptr || child == parent->getHostedComponent() || child == parent->getViewport())
            continue;

        if (auto* layoutChild = dynamic_cast<LayoutComponent*> (child))
        {
            removeComponent (layoutChild, fadeMs);
            continue;
        }

        // The child may sit in one of the element's proxies, so it is taken out of its actual
        // parent. Not being a layout component, it needs no unregistering.
        child->getParentComponent()->removeChildComponent (child);
        delete child;
    }
}

void LayoutManager::moveComponent (const juce::String& id, const juce::String& parentId, const juce::String& afterId,
                                   const juce::String& beforeId)
{
    JUCE_ASSERT_MESSAGE_THREAD
    LayoutComponent* newParent = nullptr;
    // Several components can share an id. The first choice is one that is showing, then one whose
    // whole chain of layout parents is visible, and last whatever findComponent returns.
    const auto candidates = findComponentsByComponentId (parentId);

    for (auto* candidate : candidates)
        if (newParent == nullptr && candidate->isShowing() && candidate->describedStyle.isVisible())
            newParent = candidate;

    for (auto* candidate : candidates)
    {
        auto visibleChain = true;

        for (auto* c = candidate; c != nullptr && visibleChain; c = c->getLayoutParent())
            visibleChain = c->describedStyle.isVisible();

        if (newParent == nullptr && visibleChain)
            newParent = candidate;
    }

    if (newParent == nullptr)
        newParent = findComponent (parentId);

    auto* moved = findComponent (id);

    // A component cannot go into itself or below itself, and the root has no parent to leave.
    if (newParent == nullptr || moved == nullptr || moved == root.get() || moved == newParent || moved->isParentOf (newParent))
        return;

    // The component leaves its old parent before the index is computed, which matters for a move
    // within one parent. With A, B, C and A going behind C, C is at index 1 once A is gone, so A
    // goes in at 2, the end.
    if (auto* oldParent = dynamic_cast<LayoutComponent*> (moved->getParentComponent()))
        oldParent->removeChildComponent (moved);

    auto index = -1;

    // afterId wins when both ids are given. If the named sibling is not a direct child of the new
    // parent, the index stays -1 and the component goes to the end.
    if (afterId.isNotEmpty())
    {
        if (auto* after = findComponent (afterId); after != nullptr && after->getParentComponent() == newParent)
            index = newParent->getIndexOfChildComponent (after) + 1;
    }
    else if (beforeId.isNotEmpty())
    {
        if (auto* before = findComponent (beforeId); before != nullptr && before->getParentComponent() == newParent)
            index = newParent->getIndexOfChildComponent (before);
    }

    newParent->addChildComponent (moved, index);
    layoutChildren (LayoutManagerTreeHelpers::now(), newParent, true, false, true);
}

//==============================================================================================
// Switches

void LayoutManager::switchCase (const juce::String& switchId, const juce::String& caseId)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (root == nullptr)
        return;

    auto* shown = findSwitchCase (*root, switchId, getSwitchCase (switchId));
    auto* next = findSwitchCase (*root, switchId, caseId);

    // Both cases must exist in the tree; otherwise nothing changes, not even the remembered case.
    if (shown == nullptr || next == nullptr)
        return;

    // Widgets move first, while switchCases still names the old case. The addresses are refreshed
    // afterwards, since the hand-over registers components anew.
    handOverSharedWidgets (*shown, *next, switchId);
    switchCases[switchId] = caseId;
    refreshControlAddresses();

    // Hiding comes before showing, so switching to the case already shown leaves it visible. The
    // single layout pass starts at the parent of the old case, so the new case has to be below
    // that parent to appear.
    shown->describedStyle.visible.setValue (false);
    next->describedStyle.visible.setValue (true);
    layoutFromAncestor (*shown, false);
}

void LayoutManager::handOverSharedWidgets (LayoutComponent& shown, LayoutComponent& next, const juce::String& switchId)
{
    using namespace LayoutManagerTreeHelpers;

    // Placeholders of the next case: its components without a widget of their own.
    juce::StringArray wanted;
    visitCase (next, switchId, [&wanted] (LayoutComponent& c)
    {
        if (c.getHostedComponent() == nullptr)
            wanted.add (c.getComponentID());
    });

    std::unordered_map<juce::String, juce::Component*> widgets;

    // Moves a widget from its holder into the map, but only if a placeholder still wants that id.
    // Dropping the id from wanted ensures that a second holder with the same id keeps its widget.
    const auto take = [&wanted, &widgets] (LayoutComponent& c)
    {
        auto* widget = c.getHostedComponent();

        if (widget == nullptr || ! wanted.contains (c.getComponentID()))
            return;

        c.removeChildComponent (widget);
        c.detachHostedComponent();
        widgets[c.getComponentID()] = widget;
        wanted.removeString (c.getComponentID());
    };

    visitCase (shown, switchId, take);

    // Placeholders the old case could not serve look for their widget anywhere in the tree. The
    // loop runs over a copy because take removes entries from wanted.
    for (const auto& componentId : juce::StringArray (wanted))
        if (auto* holder = findComponent (componentId, true))
            take (*holder);

    // Components are registered under their widget's name: each is registered afresh, once.
    visitCase (next, switchId, [this, &widgets] (LayoutComponent& c)
    {
        // Has to come before setHostedComponent, while the component can still be found under its
        // former name.
        unregisterComponent (&c, false);

        if (const auto found = widgets.find (c.getComponentID()); found != widgets.end())
        {
            c.setHostedComponent (found->second);
            // A widget can have only one host: once used it leaves the map, so a second
            // placeholder with the same id stays empty.
            widgets.erase (found);
        }

        registerComponent (&c);
    });
}

//==============================================================================================
// Visibility, widgets and the mouse

void LayoutManager::setComponentVisibility (LayoutComponent* c, bool visible, bool animate)
{
    if (c == nullptr)
        return;

    if (postComponentElsewhere (visibilityMessage, c, visible, animate))
        return;

    // Only the described style changes here. The layout pass from the parent then shows or hides
    // the component and lets its siblings close or open the gap.
    c->describedStyle.visible.setValue (visible);
    layoutFromAncestor (*c, animate);
}

void LayoutManager::setComponentsVisibility (const juce::String& id, bool visible, bool animate)
{
    if (postElsewhere ({ visibilityMessage, id, {}, {}, visible, animate }))
        return;

    // Each component found runs a layout pass of its own.
    for (auto* c : findComponents (id))
        setComponentVisibility (c, visible, animate);
}

bool LayoutManager::invokeMethod (const juce::String& id, const juce::String& method, const juce::String& argument, bool async)
{
    using namespace LayoutManagerTreeHelpers;

    if (! onMessageThread())
    {
        juce::ReferenceCountedObjectPtr<TreeMessage> message (new TreeMessage ({ invokeMethodMessage, id, method, argument }));

        // The loading thread is the message thread a waiter would need.
        if (async || loading)
        {
            postMessage (this, message);
            return true;
        }

        const auto done = std::make_shared<juce::WaitableEvent> (true);
        message->setCompletionEvent (done);
        // The answer and the event are shared, so both outlive whichever side finishes first.
        // After a timeout the caller gets false, yet the posted method may still run later.
        const auto answer = message->answer;
        postMessage (this, message);
        return done->wait (invokeTimeoutMs) && answer->load();
    }

    auto* c = findComponent (id);
    auto* behaviour = c != nullptr ? ComponentAdditionalBehaviour::of (c->getHostedComponent()) : nullptr;

    if (behaviour == nullptr)
        return false;

    // True says that the widget has a behaviour to receive the call, not that the method was known
    // or succeeded.
    behaviour->invokeMethod (method, argument);
    return true;
}

bool LayoutManager::isMouseOver (const juce::String& id) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* c = findComponent (id);
    auto* widget = c != nullptr ? c->getHostedComponent() : nullptr;

    if (widget == nullptr)
        return false;

    // The argument true counts the widget's children as part of it. The test further down accepts
    // only the widget itself, under the last of the mouse sources.
    if (widget->isMouseOver (true))
        return true;

    auto& desktop = juce::Desktop::getInstance();
    const auto sources = desktop.getNumMouseSources();
    return sources > 0 && desktop.getMouseSource (sources - 1)->getComponentUnderMouse() == widget;
}

bool LayoutManager::setTemplateArgument (const juce::String& id, const juce::String& key, const juce::String& value)
{
    // From another thread true means posted; on the message thread the result is the one from
    // applyTemplateArgument.
    if (postElsewhere ({ templateArgumentMessage, id, key, value }))
        return true;

    auto* c = findComponent (id);
    return c != nullptr && c->applyTemplateArgument (key, value);
}

//==============================================================================================
// Requests

void LayoutManager::registerRequest (Request* request)
{
    if (request != nullptr)
        requests.emplace (request->getName(), request);
}

void LayoutManager::unregisterRequest (const juce::String& name)
{
    requests.erase (name);
}

bool LayoutManager::getAnswerFromRequest (const juce::String& name, const juce::String& argument) const
{
    const auto found = requests.find (name);
    // False stands both for an unknown name and for a request that answers no.
    return found != requests.end() && found->second->getAnswer (argument);
}

//==============================================================================================
// Attributes and control addresses

void LayoutManager::applyAttributes (const juce::String& componentId, const juce::String& xml)
{
    juce::String error;
    const auto element = parseSkinDocument (xml, error);

    // XML that does not parse changes nothing and is not logged here.
    if (element == nullptr)
        return;

    for (auto* c : findComponentsByComponentId (componentId))
    {
        // The addresses read again would otherwise be listed twice.
        unregisterComponent (c, false);
        applyElementAttributes (*c, *element);
        // Registered again only after the new attributes are in place, so that the indexes take up
        // the new addresses. An element without a class attribute passes an empty list to
        // addClassTo, which still restyles and lays out the component.
        registerComponent (c);
        addClassTo (*c, element->getStringAttribute ("class"), true, false);
        applyHighlightClasses (*c, *element, skinSource, styleClasses);
    }

    refreshControlAddresses();
}

void LayoutManager::removeAttributes (const juce::String& componentId, const juce::String& xml)
{
    juce::String error;
    const auto element = parseSkinDocument (xml, error);

    if (element == nullptr)
        return;

    for (auto* c : findComponentsByComponentId (componentId))
    {
        removeClassFrom (*c, element->getStringAttribute ("class"), true, false);
        // The component leaves the indexes while it still has the old addresses; once they were
        // cleared, the entries to remove could no longer be told from the component.
        unregisterComponent (c, false);
        clearElementAttributes (*c, *element);
        registerComponent (c);
    }
}

void LayoutManager::refreshControlAddresses()
{
    if (aliasTranslator == nullptr)
        return;

    // Held for the whole loop, so that the address indexes of all kinds are resolved without
    // another holder of indexLock changing them in between.
    const std::scoped_lock guard (indexLock);

    for (int kind = 0; kind < numAddressKinds; ++kind)
        resolveAliases<LayoutComponent> (aliasTranslator, addressIndexes[(size_t) kind],
                                         [kind] (LayoutComponent& c, const juce::String& alias, const juce::String& address) {
                                             updateAddressAttribute (c, kind, alias, address);
                                         });
}

//==============================================================================================
// Components on the desktop

void LayoutManager::takeBackDesktopChildren (LayoutComponent& parent)
{
    // A window that came from this component, or from below it, goes with it.
    for (int i = desktopComponents.size(); --i >= 0;)
    {
        auto* from = desktopParents[i].getComponent();

        // A window is kept if its recorded parent is neither this component nor below it.
        if (from != &parent && ! parent.isParentOf (from))
            continue;

        // Both arrays lose the same index, which keeps them parallel, and walking backwards keeps
        // the indexes still to come valid. removeAndReturn gives up the window without deleting
        // it.
        auto* window = desktopComponents.removeAndReturn (i);
        desktopParents.remove (i);
        window->removeComponentListener (this);
        window->removeFromDesktop();

        // Back in its parent, the window is an ordinary child again and no longer belongs to the
        // manager's list.
        if (from != nullptr)
            from->addChildComponent (window);
        else
            delete window;
    }
}

void LayoutManager::deleteDesktopComponents()
{
    // getLast returns null for an empty array, which ends the loop.
    while (auto* window = desktopComponents.getLast())
    {
        window->removeComponentListener (this);
        // The false keeps the array from deleting the window, which is deleted below, exactly
        // once, after it has left both lists and lost its listener.
        desktopComponents.removeLast (1, false);
        desktopParents.removeLast();
        delete window;
    }
}

} // namespace maquillage
