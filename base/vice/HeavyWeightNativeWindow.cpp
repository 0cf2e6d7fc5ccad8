#include "base/vice/HeavyWeightNativeWindow.h"

namespace vice
{

/** A request from another thread, carried out on the message thread. */
class HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::Request : public juce::Message
{
public:
    enum class Kind { bounds, visibility };

    Request (juce::Rectangle<int> r) : kind (Kind::bounds), bounds (r) {}
    Request (bool v) : kind (Kind::visibility), visible (v) {}

    const Kind kind;
    const juce::Rectangle<int> bounds;
    const bool visible = false;
};

HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::NativeWindow (unsigned long parentWindow,
                                                                                  HeavyWeightWindowContext& ownerContext)
    : context (ownerContext), parent (parentWindow), window (parentWindow)
{
}

HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::~NativeWindow() = default;

void* HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::getHandle() const noexcept
{
    return reinterpret_cast<void*> (window.getId());
}

bool HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::setParent (unsigned long newParent)
{
    parent = newParent;
    return ! visible || attach();
}

void HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::setWindowPos (juce::Rectangle<int> newBounds)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyWindowPos (newBounds);
    else
        postMessage (new Request (newBounds));
}

void HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::showWindow (bool visible)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyVisibility (visible);
    else
        postMessage (new Request (visible));
}

void HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::handleMessage (const juce::Message& message)
{
    if (auto* request = dynamic_cast<const Request*> (&message))
    {
        if (request->kind == Request::Kind::bounds)
            applyWindowPos (request->bounds);
        else
            applyVisibility (request->visible);
    }
}

void HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::applyWindowPos (juce::Rectangle<int> newBounds)
{
    bounds = newBounds;
    const auto scaled = getScaledBounds();
    window.setBounds (scaled.getX(), scaled.getY(), scaled.getWidth(), scaled.getHeight());
}

void HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::applyVisibility (bool shouldBeVisible)
{
    visible = shouldBeVisible;

    if (visible)
    {
        // Shown in the window the owner lies in now. Hidden, the owner may have moved to another
        // top-level window: the one it was hidden from may be gone, or be the main window, which
        // the native window would cover until the owner's next paint moved it, however late that
        // comes.
        if (auto* peer = context.owner.getTopLevelComponent()->getPeer())
            parent = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();

        attach();
        return;
    }

    // Detached from the parent, a hidden window survives the parent's destruction.
    window.setMapped (false);
    window.reparent (0, 0, 0);
}

bool HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::attach()
{
    // A parent that is already gone leaves the window detached and unmapped until the next parent.
    const auto scaled = getScaledBounds();

    if (! window.reparent (parent, scaled.getX(), scaled.getY()))
        return false;

    applyWindowPos (bounds);   // the parent's scale may differ
    return window.setMapped (true);
}

juce::Rectangle<int> HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::getScaledBounds() const
{
    const auto scale = getScale();

    return { (int) (bounds.getX() * scale), (int) (bounds.getY() * scale),
             (int) (bounds.getWidth() * scale), (int) (bounds.getHeight() * scale) };
}

double HeavyWeightWindowComponent::HeavyWeightWindowContext::NativeWindow::getScale() const
{
    // The peer's window is in physical pixels: the desktop scale times the display's own scale.
    if (auto* peer = context.owner.getTopLevelComponent()->getPeer())
        return (double) peer->getComponent().getDesktopScaleFactor() * peer->getPlatformScaleFactor();

    return 1.0;
}

} // namespace vice
