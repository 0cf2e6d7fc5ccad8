/*
 * Runs drag and drop for a component: it asks the skin's script handlers whether a dragged item or
 * file list is wanted, shows a highlight while the drag hovers, and reports the drop to a handler.
 * The highlight is painted over the component's children when dragOver is set, or by a separate
 * desktop window lying over the component. Both draw with the same background painter, which the
 * component owns and the window merely borrows. Leaving or dropping hides the highlight first, and
 * the window itself is deleted later from the message loop. The drag image for drags started here
 * is rendered by a painter of its own.
 */
#include "maquillage/layout/LayoutComponentWindow.h"
#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{

//==============================================================================================
// The drag overlay window

LayoutComponent::Window::Window (const BackgroundPainter* painter, LayoutComponent& ownerToCover)
    : DropForwarder (ownerToCover), highlightPainter (painter)
{
    setName (owner.getName() + " Window");
    addToDesktop (windowFlags);
    reshowOverWindow();
}

LayoutComponent::Window::~Window()
{
    removeFromDesktop();
}

// Takes the owner's bounds afresh on each call, in screen coordinates because this is a desktop
// window, so a reused window follows an owner that moved or was resized since the last drag.
void LayoutComponent::Window::reshowOverWindow()
{
    setBounds (owner.getScreenBounds());
    setVisible (true);
}

// Without a highlight painter the whole window is filled with an opaque yellow-green.
void LayoutComponent::Window::paint (juce::Graphics& g)
{
    if (highlightPainter != nullptr)
        highlightPainter->paint (g);
    else
        g.fillAll (juce::Colour ((juce::uint8) 173, (juce::uint8) 255, (juce::uint8) 47, (juce::uint8) 255));
}

void LayoutComponent::Window::itemDragExit (const SourceDetails& details)
{
    owner.itemDragExit (details);
    owner.dropDragOverlayWindow();
}

// The owner clears its state first. Dropping the window then only hides it and posts the deletion,
// so the window is not destroyed inside its own callback.
void LayoutComponent::Window::fileDragExit (const juce::StringArray& files)
{
    owner.fileDragExit (files);
    owner.dropDragOverlayWindow();
}

//==============================================================================================
// The drag image and drop highlight painters

void LayoutComponent::ensureDragImagePainter()
{
    if (dragImagePainter == nullptr)
        dragImagePainter = std::make_unique<BackgroundPainter>();
}

void LayoutComponent::ensureDropHighlightPainters()
{
    if (dropHighlightPainter == nullptr)
        dropHighlightPainter = std::make_unique<BackgroundPainter>();

    if (dropHighlightBorderPainter == nullptr)
        dropHighlightBorderPainter = std::make_unique<BorderPainter>();

    sizeDropHighlightPainters();
}

void LayoutComponent::sizeDropHighlightPainters()
{
    if (dropHighlightPainter != nullptr)
        dropHighlightPainter->setSize (getWidth(), getHeight());

    if (dropHighlightBorderPainter != nullptr)
        dropHighlightBorderPainter->setSize (getWidth(), getHeight());
}

// Sets the flag that createDragImage checks: a painter that exists but has had no style applied
// yields no image.
void LayoutComponent::loadDragImagePainter (const LayoutComponentStyle& style, SkinSource* source)
{
    if (dragImagePainter == nullptr)
        return;

    dragImagePainter->applyStyle (style, source, false);
    dragImagePainterLoaded = true;
}

void LayoutComponent::loadDropHighlightPainters (const LayoutComponentStyle& style, SkinSource* source)
{
    if (dropHighlightPainter != nullptr)
        dropHighlightPainter->applyStyle (style, source, false);

    if (dropHighlightBorderPainter != nullptr)
        dropHighlightBorderPainter->applyStyle (style);

    // The highlight may be on screen in either place, so a style change in mid-drag repaints
    // whichever is showing.
    if (dragOver)
        repaint();

    if (dragOverlayWindow != nullptr)
        dragOverlayWindow->repaint();
}

juce::Image LayoutComponent::createDragImage()
{
    // Each side is clamped by itself, so proportions may change: 5000 by 300 gives an image of
    // 4096 by 300.
    const auto width = juce::jmin (getWidth(), maxDragImageSide);
    const auto height = juce::jmin (getHeight(), maxDragImageSide);

    if (dragImagePainter == nullptr || ! dragImagePainterLoaded || width <= 0 || height <= 0)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    dragImagePainter->setSize (width, height);
    dragImagePainter->paint (g);
    return image;
}

void LayoutComponent::paintOverChildren (juce::Graphics& g)
{
    if (! dragOver)
        return;

    if (dropHighlightPainter != nullptr)
        dropHighlightPainter->paint (g);

    if (dropHighlightBorderPainter != nullptr)
        dropHighlightBorderPainter->paint (g);
}

//==============================================================================================
// The component's side

juce::String LayoutComponent::callHandler (const juce::String& handler, const juce::var& argument, const char* label, bool synchronous)
{
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    auto* runner = manager != nullptr ? manager->getScriptRunner() : nullptr;

    if (handler.isEmpty() || runner == nullptr)
        return {};

    // The value travels as an argument: a description or a file name never becomes script text.
    juce::var arguments;
    // Appending to an empty var makes it an array of arguments. A file list is itself an array and
    // stays nested: files a and b arrive as one argument [a, b], not as two.
    arguments.append (argument);
    return runner->callHandler (handler, arguments, label, synchronous);
}

void LayoutComponent::showDragOverlayWindow()
{
    if (dragOverlayWindow != nullptr)
        dragOverlayWindow->reshowOverWindow();
    else
        dragOverlayWindow = std::make_unique<Window> (dropHighlightPainter.get(), *this);
}

// Hides at once and deletes later. The visibility test in the posted call matters: if a new drag
// has shown the window again by then, it is kept.
void LayoutComponent::dropDragOverlayWindow()
{
    if (dragOverlayWindow == nullptr)
        return;

    // The window may be the one calling: it goes once the toolkit is done with it.
    dragOverlayWindow->setVisible (false);
    juce::Component::SafePointer<LayoutComponent> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr && self->dragOverlayWindow != nullptr && ! self->dragOverlayWindow->isVisible())
            self->dragOverlayWindow.reset();
    });
}

void LayoutComponent::setDragOver (bool isOver)
{
    if (dragOver == isOver)
        return;

    dragOver = isOver;
    repaint();
}

// Refuses unless the handler answers exactly "true". With no handler, or no script runner, the
// answer is empty and the drag is not wanted.
bool LayoutComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return isInterestedInDrop.isNotEmpty()
           && callHandler (isInterestedInDrop, details.description.toString(), "isInterestedInDragSource", true) == "true";
}

// The default is the reverse of the interest check: an empty or unknown answer does not forbid,
// only "false" does.
bool LayoutComponent::itemDragEnterForbidden (const SourceDetails& details)
{
    return canDrag.isNotEmpty() && callHandler (canDrag, details.description.toString(), "itemDragEnterForbidden", true) == "false";
}

void LayoutComponent::itemDragEnter (const SourceDetails& details)
{
    // A listener may delete this component, so the pointer is checked before any member is touched
    // again.
    const juce::Component::SafePointer<LayoutComponent> alive (this);
    callListeners (&Listener::itemDragEntered);

    if (alive == nullptr)
        return;

    itemDragEnterForbidden (details);

    // A native widget cannot be painted over: the highlight goes in a window above it.
    if (auto* behaviour = getBehaviour(); behaviour != nullptr && behaviour->needsNativeProxy())
        showDragOverlayWindow();
    else
        setDragOver (true);
}

void LayoutComponent::itemDragExit (const SourceDetails&)
{
    const juce::Component::SafePointer<LayoutComponent> alive (this);
    callListeners (&Listener::itemDragExited);

    if (alive == nullptr)
        return;

    if (dragOverlayWindow != nullptr)
        dragOverlayWindow->setVisible (false);

    setDragOver (false);
}

// A drop is also an exit: listeners get itemDragExited and the highlight is gone before the
// onDropped handler is called, without waiting for its result.
void LayoutComponent::itemDropped (const SourceDetails& details)
{
    const juce::Component::SafePointer<LayoutComponent> alive (this);
    itemDragExit (details);

    if (alive == nullptr)
        return;

    callHandler (onDropped, details.description.toString(), "itemDropped", false);
    dropDragOverlayWindow();
}

bool LayoutComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The paths reach the handler as an array: a name holding a separator stays one name.
    return isInterestedInFileDrop.isNotEmpty() && callHandler (isInterestedInFileDrop, juce::var (files), "isInterestedInFileDrag", true) == "true";
}

// Unlike an item drag, a file drag tells no listeners, and it uses both the painted highlight and
// the window, whatever the widget.
void LayoutComponent::fileDragEnter (const juce::StringArray&, int, int)
{
    setDragOver (true);
    showDragOverlayWindow();
}

void LayoutComponent::fileDragExit (const juce::StringArray&)
{
    if (dragOverlayWindow != nullptr)
        dragOverlayWindow->setVisible (false);

    setDragOver (false);
}

void LayoutComponent::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragExit (files);
    callHandler (onFileDropped, juce::var (files), "filesDropped", false);
    dropDragOverlayWindow();
}

} // namespace maquillage
