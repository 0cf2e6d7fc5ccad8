// The outputs the skin hosts: the full-screen output and the preview are native windows of the
// skin's "videoMaster" and "videoMasterPreview" components, opened half a second after a layout
// has loaded, handed to the renderer, and followed as the skin moves them and monitors come and go.
#include "video/core/Video.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "video/core/Core.h"
#include "video/render/SamplerCoreRenderTree.h"

namespace marlowfen_engine_video
{

namespace video_outputs
{
constexpr int openDelayMs = 500, readyPollMs = 1000, monitorPollMs = 1000;
/** A host re-made its window: the renderer moves to the new one once the skin has settled. */
constexpr int reopenDelayMs = 200;
/** How often the message thread looks whether the renderer has ended before the outputs open. */
constexpr int endPollMs = 20;
/** How often the message thread looks whether the skin has replaced the output's window, and how
    long it waits for that before it shows the output where it is. */
constexpr int replacedPollMs = 20, replacedWaitMs = 10000;

vice::HeavyWeightWindowComponent* findHost (const juce::String& id)
{
    auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating();
    auto* holder = layout != nullptr ? layout->findComponent (id) : nullptr;
    return holder != nullptr ? dynamic_cast<vice::HeavyWeightWindowComponent*> (holder->getHostedComponent()) : nullptr;
}

/** The native top-level window the host lies in; 0 while it lies in none. */
juce::pointer_sized_uint topLevelWindowOf (const juce::Component& host)
{
    auto* peer = host.getTopLevelComponent()->getPeer();
    return peer != nullptr ? (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

/** The host lies in a window of its own on the desktop, not in the main window: where the skin
    puts the output it shows. Between a close and an open made back to back (the output placed
    again when monitors change), the host lies for a moment in the main window. */
bool liesInAnOutputWindow (const juce::Component& host)
{
    const auto* top = host.getTopLevelComponent();
    const auto* main = maquillage::LayoutManager::getInstance().getMainWindow();
    return top->isOnDesktop() && (main == nullptr || top != main->getTopLevelComponent());
}
} // namespace video_outputs

void Video::layoutLoaded (maquillage::LayoutManager*)
{
    setLayoutReady (true);
    startTimer (openOutputsTimer, video_outputs::openDelayMs);
}

void Video::layoutWillLoad (maquillage::LayoutManager*, maquillage::SkinSource*)
{
    // The hosts go with the old layout: the renderer lets go of their windows first.
    stopTimer (openOutputsTimer);
    stopTimer (readyTimer);
    stopTimer (monitorsTimer);
    stopTimer (showOutputTimer);
    layoutReady.store (false);
    firstOpening.reset();
    stop();
    detachOutputs();
}

void Video::timerCallback (int timerId)
{
    if (timerId == openOutputsTimer)
        openOutputs();
    else if (timerId == readyTimer && (core->isReady() || ! core->isRunning()))
    {
        stopTimer (readyTimer);
        if (core->isReady())
            outputsReady();
    }
    else if (timerId == monitorsTimer)
        followMonitors();
    else if (timerId == showOutputTimer)
        showOutputWhenReplaced();
}

void Video::openOutputs()
{
    stopTimer (openOutputsTimer);
    if (! layoutReady.load())
        return;
    // A window the renderer drew into may be gone: it ends before it is given the new ones. The
    // message thread does not wait for its last frame and its sources' teardown, which take
    // seconds on a loaded machine: it looks again shortly.
    if (! firstOpening.has_value())
    {
        firstOpening = monitorsAtStart == -1 || ! core->isRunning();
        core->requestStop();
    }
    if (! core->hasEnded())
    {
        startTimer (openOutputsTimer, video_outputs::endPollMs);
        return;
    }
    refreshWhenReady = *std::exchange (firstOpening, std::nullopt);
    monitorsAtStart = monitorsSeen = countMonitors();
    stop();
    detachOutputs();
    if (auto* main = maquillage::LayoutManager::getInstance().getMainWindow())
        core->setHostPeer (main->getPeer());
    juce::Array<void*> handles;
    openingOutputs = true;
    for (const auto* id : outputComponentIds)
        handles.add (attachOutput (id));
    openingOutputs = false;
    // The tree keeps the geometry of the windows it knows only: the handles go first, or a new
    // window would be drawn at the tree's default size until its host moved again.
    tree->setOutputWindowHandles (handles);
    for (const auto* id : outputComponentIds)
        storePlacement (id);
    externalDisplayApplied (commands->isExternalDisplayConnected());
    start();
    startTimer (readyTimer, video_outputs::readyPollMs);
    startTimer (monitorsTimer, video_outputs::monitorPollMs);
}

void* Video::attachOutput (const juce::String& id)
{
    auto* host = video_outputs::findHost (id);
    if (host == nullptr)
        return nullptr;
    host->setResizeLocker (core.get());
    host->addHeavyWeightListener (core.get());
    if (auto* stylable = dynamic_cast<maquillage::StylableHeavyWeightWindowComponent*> (host))
        stylable->addChildWindow (this);
    if (host->getNativeWindowHandle() == nullptr)
        host->createNativeWindow();
    return host->getNativeWindowHandle();
}

void Video::storePlacement (const juce::String& id)
{
    // Where the window lies and whether it shows, as the host would report its next change.
    auto* host = video_outputs::findHost (id);
    if (host == nullptr)
        return;
    auto* handle = host->getNativeWindowHandle();
    const auto area = host->getTopLevelComponent()->getLocalArea (host, host->getLocalBounds());
    tree->storeOutputWindowBounds (handle, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    tree->storeOutputWindowVisible (handle, host->isShowing());
}

void Video::detachOutputs()
{
    for (const auto* id : outputComponentIds)
    {
        if (auto* host = video_outputs::findHost (id))
        {
            host->removeHeavyWeightListener (core.get());
            host->setResizeLocker (nullptr);
            if (auto* stylable = dynamic_cast<maquillage::StylableHeavyWeightWindowComponent*> (host))
                stylable->removeChildWindow (this);
        }
    }
}

void Video::restoreOutputWindows()
{
    for (const auto* id : outputComponentIds)
        if (auto* host = video_outputs::findHost (id))
            host->restoreNativeWindow();
}

void Video::nativeHandleChanged (void* newHandle)
{
    // A host makes a new window when the server destroyed its old one with a top-level window the
    // skin replaced: the renderer must move to it, or the output stays black.
    if (openingOutputs || ! layoutReady.load() || newHandle == nullptr)
        return;
    for (int output = 0; output < video::SamplerCoreRenderTree::numOutputs; ++output)
        if (tree->getOutputWindowHandle (output) == newHandle)
            return;
    startTimer (openOutputsTimer, video_outputs::reopenDelayMs);
}

void Video::outputsReady()
{
    // Placed again now that it has a picture; only after a layout loaded, since placing it may
    // make the skin replace the window and the renderer would start once more.
    if (std::exchange (refreshWhenReady, false) && commands->isExternalDisplayConnected())
    {
        commands->setConnectExternalDisplay (false);
        commands->setConnectExternalDisplay (true);
    }
    if (auto* main = maquillage::LayoutManager::getInstance().getMainWindow())
        if (main->isShowing())
            main->getTopLevelComponent()->grabKeyboardFocus();
}

int Video::countMonitors()
{
    // The toolkit reads the monitors once at start on this platform: they are read again here.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    displays.refresh();
    return displays.displays.size();
}

void Video::followMonitors()
{
    const int count = countMonitors();
    if (count == monitorsSeen)
        return;
    monitorsSeen = count;
    // The output goes where the monitors now allow: onto one that was added, or, when its own
    // went, onto one that remains.
    if (commands->isExternalDisplayConnected())
    {
        commands->setConnectExternalDisplay (false);
        commands->setConnectExternalDisplay (true);
    }
}

void Video::externalDisplayApplied (bool shown)
{
    if (! followsSkin)
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        placeOutput (shown);
        return;
    }
    // Called later, the controller may be gone: its core goes with it.
    juce::MessageManager::callAsync ([this, shown, renderer = core.get()] {
        if (video::Core::getInstance() == renderer)
            placeOutput (shown);
    });
}

void Video::placeOutput (bool shown)
{
    // Hidden, the host's native window waits detached from every window: the skin replaces the
    // output's window as it moves it, and a child window would be destroyed with it. The skin's
    // handler runs on the scripts' thread and makes its changes later on this one: the host shows
    // again only once its window has been replaced.
    stopTimer (showOutputTimer);
    auto* host = video_outputs::findHost (outputComponentIds[0]);
    if (host != nullptr)
    {
        host->setVisible (false);
        outputWindowWhenHidden = video_outputs::topLevelWindowOf (*host);
    }
    if (auto* actions = maquillage::GuiActionManager::getInstanceWithoutCreating())
        actions->callHandler (externalDisplayHandler, { shown }, "externalDisplayChanged");
    if (host != nullptr && shown)
    {
        showOutputDeadline = juce::Time::getMillisecondCounter() + (juce::uint32) video_outputs::replacedWaitMs;
        startTimer (showOutputTimer, video_outputs::replacedPollMs);
    }
}

void Video::showOutputWhenReplaced()
{
    auto* host = video_outputs::findHost (outputComponentIds[0]);
    if (host == nullptr)
    {
        stopTimer (showOutputTimer);
        return;
    }
    const auto window = video_outputs::topLevelWindowOf (*host);
    const bool replaced = window != 0 && window != outputWindowWhenHidden && video_outputs::liesInAnOutputWindow (*host);
    // A skin that leaves the window where it is shows the output there once the wait is over.
    if (! replaced && juce::Time::getMillisecondCounter() < showOutputDeadline)
        return;
    stopTimer (showOutputTimer);
    host->setVisible (true);
}

} // namespace marlowfen_engine_video
