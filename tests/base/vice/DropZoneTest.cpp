/*
 * Plays drags to an overlay by calling its drag methods directly, in the order a real drag would,
 * and checks where each event ends up. The overlay handles an event itself when no interested
 * component lies beneath the pointer, and otherwise passes it on to that component in the
 * component's own coordinates. The fixture puts one such target under the right half of the
 * overlay, so an x below 100 means the zone and an x from 100 to 199 means the target. Zone and
 * target record what reaches them, and the tests compare these records.
 */
#include "base/vice/DropZone.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace drop_zone_test
{

/** An overlay that takes .wav files and drags described "clip", and records what reaches it. */
struct Zone : public juce::Component, public vice::DropZone
{
    // The first file alone decides for the whole list.
    bool isInterestedInZoneFiles (const juce::StringArray& files) override { return files[0].endsWith (".wav"); }
    bool isInterestedInZoneDrag (const juce::String& description, juce::Component*) override { return description == "clip"; }

    void zoneFilesDropped (const juce::StringArray& files, int x, int y) override
    {
        droppedFiles = files;
        dropPosition = { x, y };
    }

    void zoneItemDropped (const juce::String& description, juce::Component*, int x, int y) override
    {
        droppedItem = description;
        dropPosition = { x, y };
    }

    // Drawn over the children, so the highlight shows up in a snapshot of the zone.
    void paintOverChildren (juce::Graphics& g) override { paintZoneIfDragging (g); }

    // Takes the place of the lookup at the real mouse position, which a test cannot control.
    juce::Component* getComponentUnderPointer() override { return under; }

    juce::Component* under = nullptr; // the test moves the pointer by hand
    juce::StringArray droppedFiles;
    juce::String droppedItem;
    juce::Point<int> dropPosition;
};

/** Holds what goes to the debugger output (standard error here) while it lives. */
struct CapturedDebugOutput
{
    // The text has to be declared before the saved buffer, because this initialiser already uses
    // its buffer while it swaps it in.
    CapturedDebugOutput() : previous (std::cerr.rdbuf (text.rdbuf())) {}
    // Gives the stream its old buffer back before the text is destroyed. Otherwise std::cerr would
    // go on writing to freed memory.
    ~CapturedDebugOutput() { std::cerr.rdbuf (previous); }

    std::ostringstream text;
    std::streambuf* previous;
};

/** A component beneath the overlay that takes every file and every internal drag. */
struct Target : public juce::Component, public juce::FileDragAndDropTarget, public juce::DragAndDropTarget
{
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    // The position is recorded as the target receives it, so the tests can see that it was
    // converted to the target's coordinates.
    void fileDragEnter (const juce::StringArray&, int x, int y) override { calls.add ("enter " + juce::String (x) + "," + juce::String (y)); }
    void fileDragMove (const juce::StringArray&, int x, int y) override  { calls.add ("move " + juce::String (x) + "," + juce::String (y)); }
    void fileDragExit (const juce::StringArray&) override                { calls.add ("exit"); }
    void filesDropped (const juce::StringArray& files, int x, int y) override
    {
        calls.add ("drop " + files[0] + " " + juce::String (x) + "," + juce::String (y));
    }

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override { calls.add ("item enter"); }
    void itemDragExit (const SourceDetails&) override  { calls.add ("item exit"); }
    void itemDropped (const SourceDetails& details) override { calls.add ("item drop " + details.description.toString()); }

    juce::StringArray calls;
};

/** A window of 200 x 100: the target on the right half, beneath a layer that the zone covers. */
class DropZoneTest : public testing::Test
{
protected:
    DropZoneTest()
    {
        window.setBounds (0, 0, 200, 100);
        // Created on the heap because one test deletes it in the middle of a drag. The window does
        // not own it, so the destructor deletes it.
        target = new Target();
        target->setBounds (100, 0, 100, 100);
        window.addAndMakeVisible (target);
        layer.setBounds (0, 0, 200, 100);
        // Added after the target and therefore in front of it. The zone sits inside this layer, so
        // the target is not its sibling, and finding it means looking further up than the zone's
        // own parent.
        window.addAndMakeVisible (layer);
        zone.setBounds (0, 0, 200, 100);
        layer.addAndMakeVisible (zone);
    }

    ~DropZoneTest() override
    {
        layer.removeAllChildren();
        window.removeAllChildren();
        // Deleting a null pointer does nothing, which the test that has already deleted the target
        // relies on.
        delete target;
    }

    juce::DragAndDropTarget::SourceDetails drag (const juce::String& description, juce::Point<int> at)
    {
        // The source component belongs to no window. It only tells whose drag this is, and the
        // position is in the zone's coordinates.
        return { description, &source, at };
    }

    juce::Component window, layer, source;
    Target* target = nullptr;
    Zone zone;
    const juce::StringArray wav { "/tmp/loop one.wav" };
};

TEST_F (DropZoneTest, AFileDroppedOnTheZoneReachesItsHook)
{
    ASSERT_TRUE (zone.isInterestedInFileDrag (wav));
    zone.fileDragEnter (wav, 20, 30);
    EXPECT_TRUE (zone.isDraggingOverZone());

    zone.fileDragMove (wav, 25, 35);
    EXPECT_TRUE (zone.isDraggingOverZone());
    const auto snapshot = zone.createComponentSnapshot (zone.getLocalBounds());
    // The zone paints nothing else, so a visible pixel here can only come from the highlight.
    EXPECT_GT (snapshot.getPixelAt (50, 10).getAlpha(), 100);

    zone.filesDropped (wav, 25, 35);
    EXPECT_EQ (zone.droppedFiles, wav);
    EXPECT_EQ (zone.dropPosition, juce::Point<int> (25, 35));
    EXPECT_FALSE (zone.isDraggingOverZone());
    EXPECT_TRUE (target->calls.isEmpty());
}

TEST_F (DropZoneTest, AFileOverATargetBeneathGoesToTheTarget)
{
    zone.fileDragEnter (wav, 20, 30);
    zone.fileDragMove (wav, 150, 40);
    // Moves within the target arrive as moves, while the step onto it above arrives as an enter
    // without a move. An x of 160 in the zone is 60 in the target, whose left edge is at 100.
    zone.fileDragMove (wav, 160, 40);
    EXPECT_FALSE (zone.isDraggingOverZone());

    zone.fileDragMove (wav, 20, 40);
    zone.fileDragMove (wav, 170, 50);
    zone.filesDropped (wav, 170, 50);

    // Each visit begins with its own enter, and the drop ends the second one without an exit.
    EXPECT_EQ (target->calls, juce::StringArray ({ "enter 50,40", "move 60,40", "exit", "enter 70,50", "drop /tmp/loop one.wav 70,50" }));
    EXPECT_TRUE (zone.droppedFiles.isEmpty());
}

TEST_F (DropZoneTest, FilesTheZoneDoesNotWantAreRefused)
{
    // This question carries no position, so the zone's own hook decides, although the target
    // beneath would take any file.
    EXPECT_FALSE (zone.isInterestedInFileDrag ({ "/tmp/picture.png" }));
    zone.setEnabled (false);
    EXPECT_FALSE (zone.isInterestedInFileDrag (wav));
}

TEST_F (DropZoneTest, ATargetDeletedDuringTheDragIsForgotten)
{
    zone.fileDragEnter (wav, 20, 30);
    zone.fileDragMove (wav, 150, 40);
    delete target;
    // Keeps the fixture's destructor from deleting it a second time.
    target = nullptr;

    zone.fileDragMove (wav, 150, 40);
    // With the target gone, the same position belongs to the zone again, so the drop reaches the
    // zone's hook.
    zone.filesDropped (wav, 150, 40);
    EXPECT_EQ (zone.droppedFiles, wav);
}

TEST_F (DropZoneTest, InternalDragsGoToTheTargetOrTheZone)
{
    EXPECT_TRUE (zone.isInterestedInDragSource (drag ("clip", { 20, 20 })));
    EXPECT_FALSE (zone.isInterestedInDragSource (drag ("other", { 20, 20 })));
    // Internal drags do bring a position. The zone does not want "other", but the target beneath x
    // = 150 does, and that is enough to accept the drag.
    EXPECT_TRUE (zone.isInterestedInDragSource (drag ("other", { 150, 20 })));

    zone.itemDragEnter (drag ("clip", { 20, 20 }));
    EXPECT_TRUE (zone.isDraggingOverZone());
    zone.itemDropped (drag ("clip", { 30, 40 }));
    EXPECT_EQ (zone.droppedItem, "clip");
    EXPECT_EQ (zone.dropPosition, juce::Point<int> (30, 40));
    EXPECT_FALSE (zone.isDraggingOverZone());

    zone.itemDragEnter (drag ("clip", { 150, 20 }));
    // Going back to the zone's half takes the drag away from the target, which therefore gets an
    // exit and then a new enter.
    zone.itemDragMove (drag ("clip", { 20, 20 }));
    zone.itemDragMove (drag ("clip", { 150, 20 }));
    zone.itemDropped (drag ("clip", { 150, 20 }));
    EXPECT_EQ (target->calls, juce::StringArray ({ "item enter", "item exit", "item enter", "item drop clip" }));
}

TEST_F (DropZoneTest, TheZoneCursorFollowsTheComponentUnderThePointerAndIsGivenBack)
{
    juce::Component first, second;
    // The two components start with different cursors, so a cursor given back to the wrong one
    // would be noticed.
    first.setMouseCursor (juce::MouseCursor::IBeamCursor);
    second.setMouseCursor (juce::MouseCursor::CrosshairCursor);
    const juce::MouseCursor zoneCursor (juce::MouseCursor::DraggingHandCursor);

    zone.under = &first;
    zone.itemDragEnter (drag ("clip", { 20, 20 }));
    EXPECT_TRUE (first.getMouseCursor() == zoneCursor);

    zone.under = &second;
    zone.itemDragMove (drag ("clip", { 30, 20 }));
    // Moving on returns the first cursor in the same step in which the second component gets the
    // zone's.
    EXPECT_TRUE (first.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::IBeamCursor));
    EXPECT_TRUE (second.getMouseCursor() == zoneCursor);

    // The drag's own source keeps its cursor.
    zone.under = &source;
    zone.itemDragMove (drag ("clip", { 40, 20 }));
    EXPECT_TRUE (source.getMouseCursor() == juce::MouseCursor());

    // After the drag has left, neither component may still show the zone's cursor.
    zone.itemDragExit (drag ("clip", { 40, 20 }));
    EXPECT_TRUE (second.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
}

TEST_F (DropZoneTest, AMoveFromAnotherSourceLeavesADiagnosticLine)
{
    juce::Component stranger;
    zone.itemDragEnter (drag ("clip", { 20, 20 }));

    {
        CapturedDebugOutput output;
        zone.itemDragMove (drag ("clip", { 25, 20 }));
        // The same description from a different source component, so only the source can give the
        // stranger away.
        zone.itemDragMove ({ "clip", &stranger, { 30, 20 } });
        EXPECT_EQ (output.text.str(), "I am not the one you want.\n") << "once, for the stranger's move only";
    }

    // The stranger's move has not ended the drag: the rightful source can still drop.
    zone.itemDropped (drag ("clip", { 30, 20 }));
    EXPECT_EQ (zone.droppedItem, "clip");
}

TEST_F (DropZoneTest, AnExitWhileStillOnTheTargetKeepsIt)
{
    zone.itemDragEnter (drag ("clip", { 150, 20 }));
    // The position is still inside the target, so this exit is held back and the drop below can be
    // delivered without another enter.
    zone.itemDragExit (drag ("clip", { 150, 20 }));
    EXPECT_EQ (target->calls, juce::StringArray ({ "item enter" }));

    zone.itemDropped (drag ("clip", { 150, 20 }));
    EXPECT_EQ (target->calls, juce::StringArray ({ "item enter", "item drop clip" }));

    zone.itemDragEnter (drag ("clip", { 150, 20 }));
    // An x of 250 lies outside the 200 pixel wide window, so this time the target is told that the
    // drag has left.
    zone.itemDragExit (drag ("clip", { 250, 20 }));
    EXPECT_EQ (target->calls, juce::StringArray ({ "item enter", "item drop clip", "item enter", "item exit" }));
    EXPECT_TRUE (zone.droppedItem.isEmpty());
}

} // namespace drop_zone_test
