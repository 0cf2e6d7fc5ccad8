#include "maquillage/layout/LayoutComponentWindow.h"
#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{

//==============================================================================================
// The drag overlay window

LayoutComponent::Window::Window (LayoutComponent& ownerToCover) : owner (ownerToCover)
{
    setName (owner.getName() + " Window");
    addToDesktop (windowFlags);
    reshowOverWindow();
}

LayoutComponent::Window::~Window()
{
    removeFromDesktop();
}

void LayoutComponent::Window::reshowOverWindow()
{
    setBounds (owner.getScreenBounds());
    setVisible (true);
}

void LayoutComponent::Window::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour ((juce::uint8) 173, (juce::uint8) 255, (juce::uint8) 47, (juce::uint8) 255));
}

void LayoutComponent::Window::itemDragExit (const SourceDetails& details)
{
    owner.itemDragExit (details);
    owner.dropDragOverlayWindow();
}

void LayoutComponent::Window::fileDragExit (const juce::StringArray& files)
{
    owner.fileDragExit (files);
    owner.dropDragOverlayWindow();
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
    arguments.append (argument);
    return runner->callHandler (handler, arguments, label, synchronous);
}

void LayoutComponent::showDragOverlayWindow()
{
    if (dragOverlayWindow != nullptr)
        dragOverlayWindow->reshowOverWindow();
    else
        dragOverlayWindow = std::make_unique<Window> (*this);
}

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

bool LayoutComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return isInterestedInDrop.isNotEmpty()
           && callHandler (isInterestedInDrop, details.description.toString(), "isInterestedInDragSource", true) == "true";
}

bool LayoutComponent::itemDragEnterForbidden (const SourceDetails& details)
{
    return canDrag.isNotEmpty() && callHandler (canDrag, details.description.toString(), "itemDragEnterForbidden", true) == "false";
}

void LayoutComponent::itemDragEnter (const SourceDetails& details)
{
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
