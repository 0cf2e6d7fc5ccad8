#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A second base of a component that lies as an overlay over other components and takes drags
    over it. A drag, internal or of files from the desktop, goes to an interested drop target
    among the components beneath the overlay (the siblings of its parent) where one lies under the
    pointer; elsewhere the zone takes it itself: it changes the cursor, paints its "Drop Zone" overlay
    (the component calls paintZoneIfDragging from paintOverChildren) and reports the drop through
    its hooks. Message thread only. */
class DropZone : public juce::DragAndDropTarget,
                 public juce::FileDragAndDropTarget,
                 private juce::ComponentListener
{
public:
    DropZone() = default;
    ~DropZone() override;

    /** Whether the zone takes an internal drag itself; false by default. */
    virtual bool isInterestedInZoneDrag (const juce::String& description, juce::Component* source);
    /** An internal drag dropped on the zone itself, at a position in the zone component. */
    virtual void zoneItemDropped (const juce::String& description, juce::Component* source, int x, int y);
    /** Whether the zone takes these files; false by default. */
    virtual bool isInterestedInZoneFiles (const juce::StringArray& files);
    /** Files dropped on the zone itself, at a position in the zone component. */
    virtual void zoneFilesDropped (const juce::StringArray& files, int x, int y);
    /** The cursor over the zone; the dragging hand by default. */
    virtual juce::MouseCursor getZoneCursor (int x, int y);
    /** The overlay: dark veil, light frame and "Drop Zone"; nothing for a drag of the zone itself. */
    virtual void paintZone (juce::Graphics& g, juce::Component* source);

    /** Paints the overlay while a drag hovers the zone itself. */
    void paintZoneIfDragging (juce::Graphics& g);

    /** With true, the cursor is chosen again and the zone repainted on every move over it. */
    void setFollowsPointer (bool follows) noexcept { followsPointer = follows; }

    bool isDraggingOverZone() const noexcept { return draggingOverZone; }

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

protected:
    /** The component the pointer is over: the main mouse source's. */
    virtual juce::Component* getComponentUnderPointer();

private:
    juce::DragAndDropTarget* internalTarget = nullptr;
    juce::FileDragAndDropTarget* fileTarget = nullptr;
    // The targets' components, kept apart: a target being deleted can no longer be cast to one.
    juce::Component* internalTargetComponent = nullptr;
    juce::Component* fileTargetComponent = nullptr;
    juce::MouseCursor savedCursor;
    bool draggingOverZone = false;
    bool followsPointer = false;
    juce::Component* dragSource = nullptr;
    juce::Component* cursorComponent = nullptr;
    bool cursorSaved = false;
    juce::MouseCursor currentCursor;

    juce::Component& getZoneComponent();

    /** The first component beneath the zone at the position (zone coordinates) that accepts. */
    juce::Component* findTarget (juce::Point<int> position, const std::function<bool (juce::Component&)>& accepts);
    juce::DragAndDropTarget* findInternalTarget (const SourceDetails& details);
    juce::FileDragAndDropTarget* findFileTarget (const juce::StringArray& files, juce::Point<int> position);

    /** The position in the target's component. */
    juce::Point<int> toTarget (juce::FileDragAndDropTarget* target, juce::Point<int> position);

    void beginZoneHover (int x, int y, juce::Component* source);
    void zoneDragMove (int x, int y);
    void endZoneHover (bool restoreCursor);
    void applyCursor (const juce::MouseCursor& cursor);
    /** Gives the changed cursor back to the component the pointer left and sets it on the one it
        entered. */
    void handOverCursor();
    /** Whether the position (zone coordinates) lies inside the internal target's component and hits it. */
    bool isOnInternalTarget (juce::Point<int> position);
    void takeInternalTarget (juce::DragAndDropTarget* target, const SourceDetails& details);
    void dropInternalTarget (const SourceDetails& details);
    void takeFileTarget (juce::FileDragAndDropTarget* target, const juce::StringArray& files, juce::Point<int> position);

    void listenTo (juce::Component* component, bool listen);
    void componentBeingDeleted (juce::Component& component) override;

    JUCE_LEAK_DETECTOR (DropZone)
};

} // namespace vice
