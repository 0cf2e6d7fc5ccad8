#include "video/core/Core.h"

#include "base/vice/TextUtilities.h"
#include "video/core/CoreListener.h"
#include "video/core/RenderEngine.h"
#include "video/core/RenderTree.h"
#include "video/core/SyncAudio.h"
#include "video/core/SyncISF.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreException.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace video
{

namespace video_core
{
std::atomic<Core*> instance { nullptr };

/** Passes drawn at the pace after a command or a window change though nothing shown moves: some
    effects reach the picture a pass or a timer tick later (an FX handed over, a source's first
    render, a texture bound again), and a still picture must show them. Half a second. */
constexpr int settlingPassesAfterChange = 30;

/** Passes drawn back to back before the paced loop, so the driver has compiled and uploaded what
    the first picture needs before a performer sees it. */
constexpr int warmUpPasses = 60;

/** The render system a setting names; unchanged for names it does not know. */
int renderSystemChoiceFor (const juce::String& name, int current)
{
    if (name == "Automatic Rendering Subsystem")
        return -1;
    if (name == "OpenGL Rendering Subsystem")
        return 0;
    return name == "Direct3D9 Rendering Subsystem" ? 1 : current;
}

/** The driver's and Ogre's working memory for the warm-up's compiles, freed, stays in the
    allocator's arenas, which give memory back to the system only from their tops: megabytes a
    program sitting idle would hold. Given back as a warm-up round ends, while nothing live shows;
    the audio thread, which never allocates, waits on none of the allocator's locks. */
void giveFreedMemoryBack()
{
    ::malloc_trim (0);
}

/** Ogre's texts may carry a user shader's bytes (its compiler log quotes them). */
juce::String describe (const char* what, const char* text)
{
    return juce::String (what) + ": " + vice::textFromOutside (text, vice::InvalidUtf8::replace).value_or (juce::String());
}
} // namespace video_core

/** Runs each command through the guard, so that a command Ogre throws out of ends alone. */
class Core::GuardedHandler : public CommandHandler
{
public:
    explicit GuardedHandler (Core& c) : core (c) {}

    bool handleMessage (const ControlMessage& message) override
    {
        return core.guarded ("render command", [this, &message] { return core.tree->handleMessage (message); });
    }

private:
    Core& core;
};

Core::Core (int slots, std::unique_ptr<RenderTree> renderTree, const juce::File& renderLogFile)
    : juce::Thread ("video::Core"), numSlots (slots), logFile (renderLogFile), tree (std::move (renderTree))
{
    jassert (tree != nullptr);
    video_core::instance.store (this);
}

Core::~Core()
{
    stop();
    cancelPendingUpdate();
    auto* self = this;
    video_core::instance.compare_exchange_strong (self, nullptr);
}

Core* Core::getInstance() noexcept
{
    return video_core::instance.load();
}

void Core::start()
{
    if (isThreadRunning())
        return;
    queue.open();
    ready.store (false);
    warm.store (false);
    startThread (juce::Thread::Priority::high);
}

void Core::requestStop()
{
    signalThreadShouldExit();
    notify();
}

void Core::stop()
{
    requestStop();
    waitForThreadToExit (-1);
    queue.close();
}

void Core::post (const ControlMessage& message)
{
    if (! queue.post (message))
        return;
    // Only a render thread that sleeps is woken, and only by the first post that finds it so: a
    // wake-up takes the thread's event lock and makes a system call, which a post to a busy
    // renderer need not pay. Seen together with the sleeper's own check of the queue (both
    // sides fenced), either the sleeper finds this command or this post finds it sleeping.
    std::atomic_thread_fence (std::memory_order_seq_cst);
    if (sleeping.exchange (false))
        notify();
}

void Core::settingChanged (const juce::String& key, const juce::String& value)
{
    lock();
    tree->settingChanged (key, value);
    unlock (false); // a pending window change stays pending
    if (key == "VSync")
        vsync.store (value == "Yes");
    else if (key == "RenderSystem")
        renderSystemChoice.store (video_core::renderSystemChoiceFor (value, renderSystemChoice.load()));
}

void Core::heavyWeightWindowMovedOrResized (void* handle, int x, int y, int width, int height)
{
    tree->outputWindowMovedOrResized (handle, { x, y, width, height });
    outputWindowChanged();
}

void Core::heavyWeightWindowVisibilityChanged (void* handle, bool visible)
{
    tree->outputWindowVisibilityChanged (handle, visible);
    outputWindowChanged();
}

void Core::outputWindowChanged()
{
    // The next pass takes the window's new place and draws it, though nothing else changed: a
    // report may come after the geometry change that the host made under the lock.
    lock();
    unlock (true);
    if (sleeping.exchange (false))
        notify();
}

bool Core::loadSlot (int slot, const juce::String& uri, void* owner, bool flagA, bool flagB)
{
    const SlotLoads::Request request { slot, uri, owner, flagA, flagB };
    switch (slotLoads.decide (request))
    {
        case SlotLoads::Decision::remembered: return true;
        case SlotLoads::Decision::alreadyLoaded:
        case SlotLoads::Decision::refused: return false;
        case SlotLoads::Decision::load: break;
    }
    if (! tree->loadSlot (slot, uri, flagA, flagB))
        return false;
    slotLoads.loaded (request);
    return true;
}

float Core::getIsfValue() const
{
    auto* provider = syncIsf.load();
    return provider != nullptr ? provider->getIsfValue() : -1.0f;
}

bool Core::getIsfFlag() const
{
    auto* provider = syncIsf.load();
    return provider == nullptr || provider->getIsfFlag();
}

void Core::shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs) const
{
    if (auto* provider = syncIsf.load())
        provider->shaderInputsDeclared (slot, inputs);
}

void Core::shaderFailed (int slot, const juce::String& why) const
{
    if (auto* provider = syncIsf.load())
        provider->shaderFailed (slot, why);
}

void Core::setAnalysisSwitch1 (int index, bool on) const
{
    if (auto* provider = syncAudio.load())
        provider->setAnalysisSwitch1 (index, on);
}

void Core::setAnalysisSwitch2 (int index, bool on) const
{
    if (auto* provider = syncAudio.load())
        provider->setAnalysisSwitch2 (index, on);
}

bool Core::postFromAudioThread (const ControlMessage& message)
{
    // No wake-up: that would be a system call. The next pass, at most a frame period away, takes it.
    return audioThreadPosts.push (message);
}

std::shared_ptr<CommandCompletion> Core::send (ControlMessage message, int timeoutMs)
{
    auto completion = CommandCompletion::create();
    if (juce::Thread::getCurrentThreadId() == getThreadId())
    {
        completion->markDiscarded();
        return completion;
    }
    message.setCompletion (completion);
    post (message);
    completion->wait (timeoutMs);
    return completion;
}

void Core::addListener (CoreListener* listener)
{
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void Core::removeListener (CoreListener* listener)
{
    const auto found = std::find (listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase (found);
}

template <typename Function>
bool Core::guarded (const char* what, Function&& function)
{
    try
    {
        return function();
    }
    catch (const Ogre::Exception& e)
    {
        report (Report::Kind::error, video_core::describe (what, e.getFullDescription().c_str()));
    }
    catch (const std::exception& e)
    {
        report (Report::Kind::error, video_core::describe (what, e.what()));
    }
    catch (...)
    {
        report (Report::Kind::error, juce::String (what) + ": unknown failure");
    }
    return false;
}

void Core::run()
{
    warmUpFailed = false;
    if (setUp())
    {
        running.store (true);
        applyPendingSlotLoads();
        drawFirstFrame();
        warmUp();
        loop();
    }
    shutDown();
    slotLoads.stopRunning();
    running.store (false);
    // Nothing will run what is queued now: its posters must not wait for the next start.
    queue.close();
    audioThreadPosts.drainInto (queue); // discarded, their slots emptied here
}

bool Core::setUp()
{
    if (renderSystemChoice.load() == 1)
    {
        reportError ("renderer set-up: no Direct3D9 render system exists here; choose OpenGL");
        return false;
    }
    VideoTextureManager::getInstance().setRenderThreadId (juce::Thread::getCurrentThreadId());
    bool refused = false;
    const bool built = guarded ("renderer set-up", [this, &refused] {
        engine = std::make_unique<RenderEngine> (logFile, vsync.load());
        refused = ! tree->createScene (engine->getRoot());
        return ! refused;
    });
    if (refused)
        reportError ("renderer set-up: the render tree could not build its scene");
    return built;
}

void Core::applyPendingSlotLoads()
{
    for (const auto& request : slotLoads.startRunning())
        guarded ("slot load", [this, &request] {
            return loadSlot (request.slot, request.uri, request.owner, request.flagA, request.flagB);
        });
}

void Core::drawFirstFrame()
{
    lock();
    drawFrame();
    unlock (false);
    ready.store (true);
    report (Report::Kind::ready, {});
}

void Core::warmUp()
{
    for (int i = 0; i < video_core::warmUpPasses && ! threadShouldExit(); ++i)
        pass (true);
}

void Core::loop()
{
    auto due = juce::Time::getMillisecondCounterHiRes();
    while (! threadShouldExit())
    {
        pass (false);
        pacedPasses.fetch_add (1);
        continueWarmUp();
        due = waitForNextPass (due);
    }
}

void Core::continueWarmUp()
{
    // The tree's steps run in the paced loop, at most one after each pass, and the tree passes
    // over them while it shows anything live: a step may take as long as a compile, a fifth of
    // a second and more on a software renderer. A command already waiting goes first: a press
    // must not wait behind a compile it could have come before. The tree is asked after every
    // pass, warm or not: a change of what it shows can bring new things within reach to prepare.
    if (warmUpFailed)
        return;
    audioThreadPosts.drainInto (queue);
    if (! queue.isEmpty())
        return;
    lock();
    bool more = false;
    warmUpFailed = ! guarded ("warm-up", [this, &more] {
        more = tree->warmUpStep();
        return true;
    });
    unlock (false);
    if (! warm.exchange (! more) && ! more)
        video_core::giveFreedMemoryBack();
}

void Core::pass (bool drawAnyway)
{
    lock();
    const bool windowsChanged = hasChanged();
    if (windowsChanged)
    {
        clearChanged();
        guarded ("output windows", [this] {
            tree->outputWindowsChanged();
            return true;
        });
    }
    removePendingTextures();
    const bool needsRender = guarded ("render tree update", [this] { return tree->update(); });
    audioThreadPosts.drainInto (queue);
    GuardedHandler handler (*this);
    const bool changed = queue.dispatch (handler);
    if (changed || windowsChanged)
        settlingPasses = video_core::settlingPassesAfterChange;
    if (needsRender && (drawAnyway || windowsChanged || changed || tree->isDirty()))
        drawFrame();
    unlock (false);
}

void Core::removePendingTextures()
{
    guarded ("texture removal", [] {
        VideoTextureManager::getInstance().removePendingTextures();
        return true;
    });
}

double Core::waitForNextPass (double lastDue)
{
    // Passes are due one period after the last due one, not after the last one's start: what a
    // wait oversleeps (whole milliseconds, a busy scheduler) comes off the next wait instead of
    // slowing the pace. A pass that overran is followed at once, without catching up further.
    const auto period = getFramePeriodMs();
    const auto due = lastDue + period;
    const auto remaining = due - juce::Time::getMillisecondCounterHiRes();
    // A post wakes the loop at once and the same pass stays due; a period that ran out unwoken
    // makes the next pass draw while the tree shows something that moves or a change settles, so
    // a playing picture keeps its pace even when nothing is posted. A still or black picture is
    // not drawn again after that: on a software renderer redrawing it would keep cores busy with
    // nothing new to show.
    if (remaining > 0.0 && sleepUntilPosted ((int) std::ceil (remaining)))
        return lastDue;
    const bool moving = settlingPasses > 0 || tree->showsSomethingLive();
    // Every whole period the pass overran is a frame the display showed again instead of a new one.
    if (moving && remaining <= -period)
        droppedFrames.fetch_add ((int) (-remaining / period));
    if (moving)
        tree->setDirty (true);
    settlingPasses = std::max (0, settlingPasses - 1);
    return std::max (due, juce::Time::getMillisecondCounterHiRes() - period);
}

void Core::setDisplayRefreshRate (double hz) noexcept
{
    const bool believable = std::isfinite (hz) && hz >= lowestRefreshHz && hz <= highestRefreshHz;
    framePeriod.store (believable ? 1000.0 / hz : framePeriodMs);
}

bool Core::sleepUntilPosted (int timeoutMs)
{
    sleeping.store (true);
    std::atomic_thread_fence (std::memory_order_seq_cst);
    const bool woken = ! queue.isEmpty() || wait (timeoutMs);
    sleeping.store (false);
    return woken;
}

void Core::drawFrame()
{
    guarded ("frame", [this] {
        engine->renderOneFrame();
        return true;
    });
    tree->setDirty (false);
    framesDrawn.fetch_add (1);
}

void Core::shutDown()
{
    if (engine != nullptr)
    {
        removePendingTextures();
        guarded ("render tree shut-down", [this] {
            tree->shutDown();
            return true;
        });
    }
    engine.reset();
    VideoTextureManager::getInstance().setRenderThreadId (nullptr);
}

void Core::reportError (const juce::String& text)
{
    report (Report::Kind::error, text);
}

void Core::reportStatus (const juce::String& text)
{
    report (Report::Kind::status, text);
}

void Core::reportSharingError (const juce::String& text)
{
    report (Report::Kind::sharingError, text);
}

void Core::report (Report::Kind kind, const juce::String& text)
{
    if (kind == Report::Kind::error || kind == Report::Kind::sharingError)
        RenderEngine::log (text);
    {
        const std::lock_guard<std::mutex> guard (reportLock);
        reports.push_back ({ kind, text });
    }
    triggerAsyncUpdate();
}

void Core::handleAsyncUpdate()
{
    std::vector<Report> pending;
    {
        const std::lock_guard<std::mutex> guard (reportLock);
        pending.swap (reports);
    }
    for (const auto& each : pending)
    {
        // Last registered first; a listener may remove itself from its callback.
        for (auto i = (int) listeners.size(); --i >= 0;)
        {
            if (i >= (int) listeners.size())
                continue;
            auto* listener = listeners[(size_t) i];
            if (each.kind == Report::Kind::ready)
                listener->coreReady();
            else if (each.kind == Report::Kind::error)
                listener->coreError (each.text);
            else if (each.kind == Report::Kind::sharingError)
                listener->outputSharingFailed (each.text);
            else
                listener->coreStatus (each.text);
        }
    }
}

} // namespace video
