#pragma once

#include "base/vice/HeavyWeightWindowComponentResizeLocker.h"
#include "video/core/CommandQueue.h"
#include "video/core/CoreBase.h"
#include "video/core/RealtimeCommandFifo.h"
#include "video/core/SlotLoads.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace video
{

class CoreListener;
class RenderEngine;
class RenderTree;
class SyncAudio;
class SyncClock;
class SyncISF;

/** Owns the render thread "video::Core" and with it Ogre, the render tree and the command queue.
    Ogre is created, used and destroyed on that thread alone; every other thread reaches the
    picture by posting commands (or, briefly, under the render lock this class inherits).

    Whatever Ogre throws (set-up, a command, a frame) is caught on the render thread, written to
    the render log and reported to the listeners; the renderer carries on where it can. The thread
    is always stopped by asking and waiting, never killed: its passes check for the request, and
    stopping also ends every wait for a command that will not run now. */
class Core : public CoreBase,
             public vice::HeavyWeightWindowComponentResizeLocker,
             private juce::Thread,
             private juce::AsyncUpdater
{
public:
    /** The pace of the render loop's passes until a display's refresh is known. */
    static constexpr double framePeriodMs = 1000.0 / 60.0;
    /** The refresh rates a display may be taken at its word for; outside, the pace stays 60 Hz. */
    static constexpr double lowestRefreshHz = 20.0, highestRefreshHz = 250.0;

    /** The render log goes to logFile (its folder is made when missing). Message thread. */
    Core (int numSlots, std::unique_ptr<RenderTree> tree, const juce::File& logFile);
    ~Core() override;

    /** Message thread. Starts the render thread (nothing when it runs). Commands posted before
        are run by its first pass. */
    void start();

    /** Message thread. Asks the render thread to end and waits for it, then discards the commands
        it left: their posters are woken. Commands posted until the next start are discarded too. */
    void stop();

    /** Any thread. Asks the render thread to end without waiting for it; stop() then finds it
        ended once hasEnded() says so. */
    void requestStop();

    /** Any thread. True when no render thread runs. */
    bool hasEnded() const { return ! isThreadRunning(); }

    void post (const ControlMessage& message) override;
    bool postFromAudioThread (const ControlMessage& message) override;

    /** Posts the command and waits at most timeoutMs (-1: no limit) for the render thread to run
        it. The returned completion tells the outcome and holds the answer; when the time ran out,
        the command may still run later, harmlessly. Not on the render thread, and not holding the
        render lock: there it would wait on itself, so the command is refused (discarded). */
    std::shared_ptr<CommandCompletion> send (ControlMessage message, int timeoutMs);

    void setHostPeer (juce::ComponentPeer* peer) override { hostPeer.store (peer); }
    juce::ComponentPeer* getHostPeer() const override     { return hostPeer.load(); }

    /** Message thread. A null or already registered listener is ignored. */
    void addListener (CoreListener* listener);
    void removeListener (CoreListener* listener);

    /** Any thread: the render loop runs and has drawn its first frame. */
    bool isReady() const noexcept { return running.load() && ready.load(); }
    bool isRunning() const noexcept { return running.load(); }
    /** Any thread: the render loop runs past its warm-up, with what the render tree prepares for
        what it shows (e.g. every program one change of transition may pick) prepared. The tree
        prepares it while it shows nothing live, so this stays false while pads keep playing from
        the start; a change that brings new things within reach makes it false until they are. */
    bool isWarm() const noexcept { return running.load() && warm.load(); }
    int getNumSlots() const noexcept { return numSlots; }

    /** Any thread: the passes follow the refresh of the display the output is seen on, one a
        refresh; a rate that is not a number within lowestRefreshHz..highestRefreshHz (a display
        that tells none, or nonsense) gives the 60 Hz pace. */
    void setDisplayRefreshRate (double hz) noexcept;
    /** Any thread: the period of the passes now. */
    double getFramePeriodMs() const noexcept { return framePeriod.load(); }

    /** Ogre's render window options take effect at the next start. Message thread. */
    void setVSync (bool shouldSync) noexcept { vsync.store (shouldSync); }

    /** Message thread. The render tree sees every pair first (under the render lock); then "VSync"
        ("Yes" or not) and "RenderSystem" (the automatic, OpenGL or Direct3D9 subsystem's name;
        others leave the choice alone) take effect at the next start. Only OpenGL exists here:
        with the Direct3D9 choice the render thread reports that it cannot start. */
    void settingChanged (const juce::String& key, const juce::String& value);

    /** Message or render thread. Before the loop runs, the load waits for its start (slots below
        the pending table's size; a later load for the slot replaces it) and true comes back.
        While it runs, the render tree loads it now: false when the slot already holds the same uri
        for the same owner (shader files are loaded again), when the slot is out of range, or when
        the tree refuses. */
    bool loadSlot (int slot, const juce::String& uri, void* owner, bool flagA, bool flagB);

    /** Any thread: what the slot last loaded while the loop runs; false when nothing. */
    bool getSlotSource (int slot, juce::String& uri, void*& owner) const { return slotLoads.getSlotSource (slot, uri, owner); }
    void setSlotOwner (int slot, void* owner) { slotLoads.setSlotOwner (slot, owner); }

    /** The session's providers (null: none). Set on the message thread; a provider must outlive
        the render thread's use, i.e. be cleared only while the core is stopped or outlive it. */
    void setSyncAudio (SyncAudio* provider) noexcept { syncAudio.store (provider); }
    void setSyncClock (SyncClock* provider) noexcept { syncClock.store (provider); }
    void setSyncISF (SyncISF* provider) noexcept { syncIsf.store (provider); }
    SyncAudio* getSyncAudio() const noexcept { return syncAudio.load(); }
    SyncClock* getSyncClock() const noexcept { return syncClock.load(); }

    /** Render thread, for the render tree: the ISF provider's answers, or -1 and true without one. */
    float getIsfValue() const;
    bool getIsfFlag() const;
    /** Render thread: hands the shader's inputs to the ISF provider; nothing without one. */
    void shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs) const;
    void shaderFailed (int slot, const juce::String& why) const;
    /** Render thread: the audio provider's analysis switches; nothing without one. */
    void setAnalysisSwitch1 (int index, bool on) const;
    void setAnalysisSwitch2 (int index, bool on) const;

    /** Render thread: tells the listeners, on the message thread. An error also goes to the render log. */
    void reportError (const juce::String& text);
    void reportStatus (const juce::String& text);
    /** Render thread: output sharing stopped working (the renderer itself goes on). */
    void reportSharingError (const juce::String& text);

    /** Frames drawn since construction (diagnostics and tests). Any thread. */
    int getNumFramesDrawn() const noexcept { return framesDrawn.load(); }
    /** Passes of the paced loop since construction, drawn or not (diagnostics and tests). Any thread. */
    int getNumPacedPasses() const noexcept { return pacedPasses.load(); }
    /** Frames the output should have shown and did not, since construction: the periods a pass
        overran while the picture moved or a change was settling. Any thread. */
    int getNumDroppedFrames() const noexcept { return droppedFrames.load(); }

    /** The process's core while one exists; null otherwise. Any thread. */
    static Core* getInstance() noexcept;

    /** The render lock (lock / unlock, inherited) is held for one pass at a time, so an output
        window's geometry change may always take it. */
    bool canResizeNow() override { return true; }

    /** The hosted windows' geometry and visibility reach the render tree (message thread). */
    void heavyWeightWindowMovedOrResized (void* handle, int x, int y, int width, int height) override;
    void heavyWeightWindowVisibilityChanged (void* handle, bool visible) override;

private:
    class GuardedHandler;
    struct Report
    {
        enum class Kind { ready, error, status, sharingError } kind;
        juce::String text;
    };

    void run() override;
    bool setUp();
    void applyPendingSlotLoads();
    void drawFirstFrame();
    void warmUp();
    void loop();
    /** After every pass, unless a step failed: one more of the tree's warm-up steps. */
    void continueWarmUp();
    void pass (bool drawAnyway);
    /** Waits until a period after lastDue or a post; answers when the coming pass counts as due. */
    double waitForNextPass (double lastDue);
    /** Sleeps at most timeoutMs unless a command waits; true when one came (or the thread is
        asked to stop). */
    bool sleepUntilPosted (int timeoutMs);
    void removePendingTextures();
    void outputWindowChanged();
    void shutDown();
    void drawFrame();

    template <typename Function>
    bool guarded (const char* what, Function&& function);

    void report (Report::Kind kind, const juce::String& text);
    void handleAsyncUpdate() override;

    const int numSlots;
    const juce::File logFile;
    std::unique_ptr<RenderTree> tree;
    std::unique_ptr<RenderEngine> engine; // render thread only
    CommandQueue queue;
    RealtimeCommandFifo audioThreadPosts { 1024 };
    SlotLoads slotLoads { numSlots };
    std::atomic<SyncAudio*> syncAudio { nullptr };
    std::atomic<SyncClock*> syncClock { nullptr };
    std::atomic<SyncISF*> syncIsf { nullptr };
    std::atomic<int> renderSystemChoice { -1 }; // -1 automatic, 0 OpenGL, 1 Direct3D9

    std::atomic<bool> running { false };
    std::atomic<bool> ready { false };
    std::atomic<bool> warm { false };
    std::atomic<bool> vsync { false };
    std::atomic<double> framePeriod { framePeriodMs };
    std::atomic<int> framesDrawn { 0 };
    std::atomic<int> pacedPasses { 0 };
    std::atomic<int> droppedFrames { 0 };
    int settlingPasses = 0; // render thread: passes still drawn at the pace after a change
    bool warmUpFailed = false; // render thread: a step threw, and the warm-up is over for this run
    std::atomic<bool> sleeping { false }; // the render thread waits for a post or its next pass
    std::atomic<juce::ComponentPeer*> hostPeer { nullptr };

    std::vector<CoreListener*> listeners; // message thread
    std::mutex reportLock;
    std::vector<Report> reports;

    JUCE_DECLARE_NON_COPYABLE (Core)
};

} // namespace video
