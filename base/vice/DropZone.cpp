/*
 * Drag callbacks look for an accepting component beneath the zone and either forward the event to
 * it or treat the zone itself as hovered. Internal and file drags hold separate targets but share
 * one hover state: the flag that decides whether the veil is painted, the drag source, and the
 * cursor to give back afterwards. A target is entered before it is sent a move or a drop. While it
 * is held, the zone listens to its component, so that deletion clears the stored pointers.
 */
#include "base/vice/DropZone.h"

namespace vice
{

namespace drop_zone
{

/** The component that a drop target is. */
template <typename Target>
juce::Component* componentOf (Target* target)
{
    // A cross-cast: the drop target interfaces do not derive from the component class, so this
    // gives null for a target that is no component, as well as for a null target.
    return dynamic_cast<juce::Component*> (target);
}

} // namespace drop_zone

DropZone::~DropZone()
{
    // A target can outlive the zone and would go on calling a destroyed listener. Null components
    // are ignored by listenTo.
    listenTo (internalTargetComponent, false);
    listenTo (fileTargetComponent, false);
}

bool DropZone::isInterestedInZoneDrag (const juce::String&, juce::Component*)  { return false; }
void DropZone::zoneItemDropped (const juce::String&, juce::Component*, int, int) {}
bool DropZone::isInterestedInZoneFiles (const juce::StringArray&)              { return false; }
void DropZone::zoneFilesDropped (const juce::StringArray&, int, int)           {}
juce::MouseCursor DropZone::getZoneCursor (int, int)                           { return juce::MouseCursor::DraggingHandCursor; }

void DropZone::paintZone (juce::Graphics& g, juce::Component* source)
{
    auto& zone = getZoneComponent();

    // File drags carry a null source, so they never match here and get the veil.
    if (source == &zone)
        return;

    const auto w = zone.getWidth(), h = zone.getHeight();
    g.fillAll (juce::Colours::black.withAlpha (0.6f));
    g.setColour (juce::Colour (0xffd3d3d3));
    // The frame is inset by 2 pixels on each side: a zone 200 wide gives a frame from 2 to 198.
    // The maximum keeps the size from going negative in a zone under 4 pixels.
    g.drawRoundedRectangle (2.0f, 2.0f, (float) std::max (0, w - 4), (float) std::max (0, h - 4), 2.0f, 2.0f);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText ("Drop Zone", 0, 0, w, h, juce::Justification::centred);
}

void DropZone::paintZoneIfDragging (juce::Graphics& g)
{
    if (draggingOverZone)
        paintZone (g, dragSource);
}

juce::Component& DropZone::getZoneComponent()
{
    // Not to be used in DropZone's own constructor or destructor: there the object is only a
    // DropZone, and the cast gives null.
    auto* component = dynamic_cast<juce::Component*> (this);
    jassert (component != nullptr); // a drop zone is a second base of a component
    return *component;
}

juce::Component* DropZone::findTarget (juce::Point<int> position, const std::function<bool (juce::Component&)>& accepts)
{
    auto& zone = getZoneComponent();
    auto* parent = zone.getParentComponent();
    auto* grandparent = parent != nullptr ? parent->getParentComponent() : nullptr;

    // Candidates are the children of the grandparent, so a zone without two levels above it finds
    // no target.
    if (grandparent == nullptr)
        return nullptr;

    // Screen coordinates are the common ground from which each child works out its own local
    // position.
    const auto screen = zone.localPointToGlobal (position);

    for (auto* child : grandparent->getChildren())
    {
        // The parent's branch contains the zone, which itself lies under the pointer and would
        // hide what is beneath.
        if (child == &zone || child == parent)
            continue;

        // The component under the pointer, or the nearest of its parents that takes the drag.
        for (auto* c = child->getComponentAt (child->getLocalPoint (nullptr, screen)); c != nullptr && c != grandparent;
             c = c->getParentComponent())
            if (accepts (*c))
                return c;
    }

    return nullptr;
}

juce::DragAndDropTarget* DropZone::findInternalTarget (const SourceDetails& details)
{
    const auto* found = findTarget (details.localPosition, [&] (juce::Component& c)
    {
        // Excluding this zone also prevents endless recursion, because its
        // isInterestedInDragSource calls this search again.
        auto* target = dynamic_cast<juce::DragAndDropTarget*> (&c);
        return target != nullptr && target != this && target->isInterestedInDragSource (details);
    });

    return dynamic_cast<juce::DragAndDropTarget*> (const_cast<juce::Component*> (found));
}

juce::FileDragAndDropTarget* DropZone::findFileTarget (const juce::StringArray& files, juce::Point<int> position)
{
    auto* found = findTarget (position, [&] (juce::Component& c)
    {
        auto* target = dynamic_cast<juce::FileDragAndDropTarget*> (&c);
        return target != nullptr && target != this && target->isInterestedInFileDrag (files);
    });

    return dynamic_cast<juce::FileDragAndDropTarget*> (found);
}

juce::Point<int> DropZone::toTarget (juce::FileDragAndDropTarget* target, juce::Point<int> position)
{
    // File callbacks carry plain coordinates relative to the receiver, so they must be converted.
    // With the zone at x = 10 and the target at x = 40 in the same parent, 50 in the zone becomes
    // 50 + 10 - 40 = 20 in the target.
    auto* component = drop_zone::componentOf (target);
    return component != nullptr ? component->getLocalPoint (&getZoneComponent(), position) : position;
}

void DropZone::listenTo (juce::Component* component, bool listen)
{
    if (component == nullptr)
        return;

    if (listen)
        component->addComponentListener (this);
    else
        component->removeComponentListener (this);
}

void DropZone::applyCursor (const juce::MouseCursor& cursor)
{
    // Compares with the cursor applied last, not with what the component shows at the moment.
    if (cursor == currentCursor)
        return;

    currentCursor = cursor;

    if (cursorComponent != nullptr)
        cursorComponent->setMouseCursor (cursor);
}

juce::Component* DropZone::getComponentUnderPointer()
{
    return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
}

void DropZone::handOverCursor()
{
    auto* under = getComponentUnderPointer();

    // Needs a hover that has saved a cursor. Over the drag source nothing changes hands, so the
    // source keeps its own cursor.
    if (cursorComponent == nullptr || ! cursorSaved || under == nullptr || under == cursorComponent || under == dragSource)
        return;

    cursorComponent->setMouseCursor (savedCursor);
    cursorComponent = under;
    // Must be read before the next line overwrites it, or the drag cursor would later be restored
    // as the component's own.
    savedCursor = under->getMouseCursor();
    under->setMouseCursor (currentCursor);
}

bool DropZone::isOnInternalTarget (juce::Point<int> position)
{
    if (internalTargetComponent == nullptr)
        return false;

    const auto local = internalTargetComponent->getLocalPoint (&getZoneComponent(), position);
    // Both tests are needed: the default hitTest does not look at the bounds, while an overridden
    // one can exclude parts inside them.
    return internalTargetComponent->getLocalBounds().contains (local) && internalTargetComponent->hitTest (local.x, local.y);
}

void DropZone::beginZoneHover (int x, int y, juce::Component* source)
{
    auto& zone = getZoneComponent();
    auto* under = getComponentUnderPointer();
    cursorComponent = under != nullptr ? under : &zone;

    // The drag source's cursor is left alone; with no component set, applyCursor only records the
    // cursor.
    if (cursorComponent == source)
        cursorComponent = nullptr;

    // A cursor saved earlier and not yet restored is kept, since the component may already be
    // showing the drag cursor.
    if (! cursorSaved)
    {
        savedCursor = cursorComponent != nullptr ? cursorComponent->getMouseCursor() : juce::MouseCursor();
        cursorSaved = true;
    }

    applyCursor (getZoneCursor (x, y));
    draggingOverZone = true;
    zone.repaint();
    // Setting this after repaint is early enough, because repaint only schedules the painting.
    dragSource = source;
}

void DropZone::zoneDragMove (int x, int y)
{
    // Otherwise the cursor and veil set on entry last for the whole hover.
    if (! followsPointer)
        return;

    applyCursor (getZoneCursor (x, y));
    getZoneComponent().repaint();
}

void DropZone::endZoneHover (bool restoreCursor)
{
    if (restoreCursor)
    {
        juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();

        if (cursorComponent != nullptr && cursorSaved)
        {
            // Makes the next hover's cursor count as new. If the hand stayed recorded here,
            // applyCursor would find the next hand equal and leave the normal cursor showing.
            currentCursor = savedCursor;
            cursorComponent->setMouseCursor (savedCursor);
            // With both cleared, handOverCursor does nothing until beginZoneHover saves a cursor
            // afresh.
            cursorSaved = false;
            cursorComponent = nullptr;
        }
    }

    draggingOverZone = false;
    getZoneComponent().repaint();
    dragSource = nullptr;
}

// Internal drags ---------------------------------------------------------------------------------

bool DropZone::isInterestedInDragSource (const SourceDetails& details)
{
    // A target beneath is enough, even when the zone is disabled or its own hook refuses the drag.
    if (findInternalTarget (details) != nullptr)
        return true;

    return getZoneComponent().isEnabled() && isInterestedInZoneDrag (details.description.toString(), details.sourceComponent.get());
}

void DropZone::takeInternalTarget (juce::DragAndDropTarget* target, const SourceDetails& details)
{
    internalTarget = target;
    internalTargetComponent = drop_zone::componentOf (target);
    listenTo (internalTargetComponent, true);
    target->itemDragEnter (details);
    draggingOverZone = false;
    getZoneComponent().repaint();
    applyCursor (getZoneCursor (details.localPosition.x, details.localPosition.y));
    dragSource = details.sourceComponent.get();
}

void DropZone::dropInternalTarget (const SourceDetails& details)
{
    // Callers make sure a target is held. It hears of the exit before its pointer is cleared.
    internalTarget->itemDragExit (details);
    listenTo (internalTargetComponent, false);
    internalTarget = nullptr;
    internalTargetComponent = nullptr;
}

void DropZone::itemDragEnter (const SourceDetails& details)
{
    if (auto* target = findInternalTarget (details))
        takeInternalTarget (target, details);
    else
        beginZoneHover (details.localPosition.x, details.localPosition.y, details.sourceComponent.get());
}

void DropZone::itemDragMove (const SourceDetails& details)
{
    if (dragSource != nullptr && details.sourceComponent.get() != dragSource)
        juce::Logger::outputDebugString ("I am not the one you want.");

    handOverCursor();
    auto* target = findInternalTarget (details);

    // The case depends on the target found now and the one held: newly found, none at all,
    // unchanged, or lost or replaced.
    if (target != nullptr && internalTarget == nullptr)
    {
        takeInternalTarget (target, details);
        target->itemDragMove (details);
    }
    else if (target == nullptr && internalTarget == nullptr)
    {
        zoneDragMove (details.localPosition.x, details.localPosition.y);
    }
    else if (target == internalTarget)
    {
        internalTarget->itemDragMove (details);
        draggingOverZone = false;
    }
    else
    {
        // Going straight from target A to target B takes two moves: this one only exits A, and the
        // next finds no target held and enters B.
        dropInternalTarget (details);
        draggingOverZone = true;
    }

    getZoneComponent().repaint();
}

void DropZone::itemDragExit (const SourceDetails& details)
{
    if (internalTarget == nullptr)
    {
        endZoneHover (true);
        return;
    }

    // The drag left the zone but not the target beneath it: the target keeps the drag.
    if (isOnInternalTarget (details.localPosition))
    {
        // internalTarget and the changed cursor stay as they are; only the veil and the drag
        // source are cleared.
        endZoneHover (false);
        return;
    }

    dropInternalTarget (details);
    endZoneHover (true);
}

void DropZone::itemDropped (const SourceDetails& details)
{
    if (internalTarget != nullptr)
    {
        // The target may delete itself as it takes the drop; the zone then stops listening by itself.
        internalTarget->itemDropped (details);
        // If the target was deleted during the drop, componentBeingDeleted has already set this
        // component to null, and the call does nothing.
        listenTo (internalTargetComponent, false);
        internalTarget = nullptr;
        internalTargetComponent = nullptr;
    }
    else
    {
        // The source is held by a weak reference, so the hook receives null if that component has
        // been deleted.
        zoneItemDropped (details.description.toString(), details.sourceComponent.get(),
                         details.localPosition.x, details.localPosition.y);
    }

    endZoneHover (cursorComponent != nullptr);
}

// File drags -------------------------------------------------------------------------------------

bool DropZone::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Unlike internal drags, this asks only the zone's own hook and not the targets beneath.
    return getZoneComponent().isEnabled() && isInterestedInZoneFiles (files);
}

void DropZone::fileDragEnter (const juce::StringArray&, int x, int y)
{
    // No target is looked for yet; the first move or the drop does that.
    beginZoneHover (x, y, nullptr);
}

void DropZone::takeFileTarget (juce::FileDragAndDropTarget* target, const juce::StringArray& files, juce::Point<int> position)
{
    // Lets filesDropped call this without sending a second enter to a target already entered.
    if (target == fileTarget)
        return;

    if (fileTarget != nullptr)
    {
        // The old target exits before the new one enters, so two targets never hold the drag at
        // once.
        fileTarget->fileDragExit (files);
        listenTo (fileTargetComponent, false);
    }

    fileTarget = target;
    fileTargetComponent = drop_zone::componentOf (target);

    if (fileTarget != nullptr)
    {
        listenTo (fileTargetComponent, true);
        const auto local = toTarget (fileTarget, position);
        fileTarget->fileDragEnter (files, local.x, local.y);
    }
}

void DropZone::fileDragMove (const juce::StringArray& files, int x, int y)
{
    auto* target = findFileTarget (files, { x, y });
    draggingOverZone = target == nullptr;

    if (target != nullptr && target == fileTarget)
    {
        const auto local = toTarget (fileTarget, { x, y });
        fileTarget->fileDragMove (files, local.x, local.y);
    }
    else
    {
        // A new target gets only its enter from this event, and moves from the next one on. With
        // no target before or now, this returns at once.
        takeFileTarget (target, files, { x, y });
    }

    if (draggingOverZone)
        zoneDragMove (x, y);
    else
        getZoneComponent().repaint();
}

void DropZone::fileDragExit (const juce::StringArray& files)
{
    // The empty position is never used, as a null target gets no enter.
    if (fileTarget != nullptr)
        takeFileTarget (nullptr, files, {});

    endZoneHover (true);
}

void DropZone::filesDropped (const juce::StringArray& files, int x, int y)
{
    // A target entered only now still sees the usual enter before its drop.
    takeFileTarget (findFileTarget (files, { x, y }), files, { x, y });

    if (fileTarget != nullptr)
    {
        const auto local = toTarget (fileTarget, { x, y });
        fileTarget->filesDropped (files, local.x, local.y);
        listenTo (fileTargetComponent, false);
        fileTarget = nullptr;
        fileTargetComponent = nullptr;
    }
    else
    {
        // Keeps isDraggingOverZone true while the hook runs; endZoneHover then clears it.
        draggingOverZone = true;
        zoneFilesDropped (files, x, y);
    }

    endZoneHover (true);
}

void DropZone::componentBeingDeleted (juce::Component& component)
{
    // Only addresses are compared and no exit is sent, because the derived part of the target is
    // already destroyed. Both pairs are checked, as one component can be a target of either kind.
    if (fileTargetComponent == &component)
    {
        fileTarget = nullptr;
        fileTargetComponent = nullptr;
    }

    if (internalTargetComponent == &component)
    {
        internalTarget = nullptr;
        internalTargetComponent = nullptr;
    }
}

} // namespace vice
