// What one frame of the output costs the render thread on Mesa's software renderer, with 1, 4 and 8
// columns playing 1920 by 1080 pictures into a 1920 by 1080 output window, the preview read back
// for the skin: the sampler's own render tree (the mixer, its FX chain, both outputs) against a
// bare blend of the same layers in one shader pass into a 1920 by 1080 texture, in the same run
// and the same GL context, the two measured in turn so that a busy machine slows both alike.
// Goal: the output's frame within 1.2 times the bare blend.
//
// The output's frame is timed from the start of the render tree's pass (its update) to the end of
// Ogre's frame, the window's buffers swapped and the GL finished, so that the software renderer's
// threads have drawn all of it; the bare blend from its drawing to its one-pixel read-back.
// Counters: the median and worst of each, the ratio of the medians, and the frames the output
// dropped meanwhile. The same for the processor time the program spent on each (the software
// renderer's threads included): on a shared machine the other programs stretch the times on the
// clock, much less the processor time, so the ratio of processor times shows a change of the mix
// that the clock's ratio hides in its noise.
//
// Where the output's frame goes: the same frames with each render target's drawing timed apart
// (the GL finished before and after it, so that nothing overlaps and the parts add up to a little
// more than an untimed frame): the mixer's passes (the mix and its FX chain), the output window
// (the last pass copied or drawn into it), the preview's input (the output's scene drawn again
// into a texture, which the recording and output sharing also read) and the preview; and the share
// of those frames the window took by a copy of the mix's picture rather than drawing it.
//
// The mix alone against the bare blend, at 4 and 8 columns: the mixer's passes timed as above,
// frame by frame in turn with the bare blend, their medians and the ratio of the medians
// ("mix_over_bare_blend"), the goal for the mix being 1.2 at 8 columns; the output's whole frame
// adds the window's and the preview's parts, which the mix does not choose.
//
// What recording adds to the output's frame on the render thread, at 720p and 1080p, four columns
// playing: the frames while the program's recording runs (its picture bound and read back at the
// recording's size for the recorder, which encodes on threads of its own; see the recording cost
// benchmark for those) against the frames just before it started, take after take.
#include "OnePassBlend.h"
#include "PatternSource.h"
#include "PrivateTemp.h"
#include "tests/bench/video/CoreStart.h"

#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "video/render/SlotGrid.h"
#include "video/sources/MixerPlane.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderTargetListener.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <utility>
#include <string>
#include <vector>

namespace output_frame_time_benchmark
{

namespace Cmd = video::RenderCommands;

constexpr int width = 1920, height = 1080;
constexpr int drawBareBlend = 9001; // beyond the render commands
constexpr int timeEachTarget = 9002;
constexpr int samples = 30;          // frames of each way
constexpr int takes = 5, framesPerTake = 10; // recordings, and frames before and during each

/** The layer colours of columns A to H, A on top. */
const char* const colours[] = { "ff0000", "00c000", "0000ff", "808000", "008080", "800080", "c0c0c0", "404040" };

juce::String layerUri (int column)
{
    return "/pattern/" + juce::String (width) + "x" + juce::String (height) + "/" + colours[column] + ".png";
}

/** The processor time the program has spent so far, all its threads, in milliseconds. */
double processorMs()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

/** The milliseconds each part of a frame took, the render targets drawn one after another. */
class TargetTimes : public Ogre::RenderTargetListener
{
public:
    enum Part { chain, outputWindow, previewInput, preview, other, numParts };
    static constexpr const char* counterNames[numParts] = { "chain_ms", "output_window_ms", "preview_input_ms", "preview_ms",
                                                            "other_ms" };

    /** Render thread: every render target but the one left out is timed from now on. */
    void attachTo (Ogre::RenderSystem& system, const Ogre::RenderTarget* leftOut)
    {
        auto targets = system.getRenderTargetIterator();
        while (targets.hasMoreElements())
            if (auto* target = targets.getNext(); target != leftOut)
                target->addListener (this);
        attached = true;
    }

    bool isAttached() const noexcept { return attached; }

    /** Render thread, at the end of a frame drawn with its targets timed: its parts count unless
        the frame did more than the output's drawing (the bare blend drawn in its pass). */
    void frameEnded (bool counted)
    {
        if (counted)
        {
            for (size_t part = 0; part < numParts; ++part)
            {
                totals[part].store (totals[part].load() + frameParts[part]);
                lastFrame[part].store (frameParts[part]);
            }
            timedFrames.fetch_add (1);
        }
        frameParts.fill (0.0);
    }

    /** Any thread. */
    double msPerFrame (int part) const
    {
        const int frames = timedFrames.load();
        return frames > 0 ? totals[(size_t) part].load() / frames : 0.0;
    }
    /** Any thread: the part of the last frame counted. */
    double lastFrameMs (int part) const { return lastFrame[(size_t) part].load(); }

private:
    void preRenderTargetUpdate (const Ogre::RenderTargetEvent&) override
    {
        glFinish(); // what the targets before it left is not counted as its
        start = juce::Time::getMillisecondCounterHiRes();
    }

    void postRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override
    {
        glFinish();
        frameParts[(size_t) partOf (event.source->getName())] += juce::Time::getMillisecondCounterHiRes() - start;
    }

    /** The render tree names its targets after what draws into them. */
    static Part partOf (const std::string& name)
    {
        if (name.find ("MixerPlane") != std::string::npos)
            return chain;
        if (name.find ("PreviewPlane") != std::string::npos)
            return previewInput;
        return name == "Window0" ? outputWindow : name.find ("Window1") != std::string::npos ? preview : other;
    }

    bool attached = false;
    double start = 0.0;
    std::array<double, numParts> frameParts {}; // render thread: the frame being drawn
    std::array<std::atomic<double>, numParts> totals {}, lastFrame {};
    std::atomic<int> timedFrames { 0 };
};

/** The sampler's render tree, timing each frame it draws, with a bare blend of the layers its
    slots show beside it, drawn on request. */
class TimedTree : public video::SamplerCoreRenderTree, private Ogre::FrameListener
{
public:
    TimedTree (int layerCount, std::vector<int> columnModes)
        : SamplerCoreRenderTree (64, nullptr), layers (layerCount), modes (std::move (columnModes))
    {
    }

    bool createScene (Ogre::Root& ogreRoot) override
    {
        if (! SamplerCoreRenderTree::createScene (ogreRoot))
            return false;
        root = &ogreRoot;
        root->addFrameListener (this);
        return true;
    }

    void shutDown() override
    {
        if (root != nullptr)
            root->removeFrameListener (this);
        delete quad;
        quad = nullptr;
        Ogre::TextureManager::getSingleton().remove ("bare blend target", "General");
        SamplerCoreRenderTree::shutDown();
    }

    bool update() override
    {
        passStart = juce::Time::getMillisecondCounterHiRes();
        passStartProcessor = processorMs();
        passBlended = false;
        return SamplerCoreRenderTree::update();
    }

    bool handleMessage (const video::ControlMessage& message) override
    {
        if (message.getId() == timeEachTarget)
        {
            targetTimes.attachTo (*root->getRenderSystem(), blendTarget);
            return false;
        }
        if (message.getId() != drawBareBlend)
            return SamplerCoreRenderTree::handleMessage (message);
        passBlended = true; // this pass's frame is not the output's alone
        const auto processorStart = processorMs();
        message.reply (blendTarget != nullptr || makeBlendScene() ? drawBlend() : -1.0);
        lastBlendProcessorMs.store (processorMs() - processorStart);
        return false;
    }

    /** Any thread, once timeEachTarget ran: the parts of the frames drawn since. */
    const TargetTimes& getTargetTimes() const noexcept { return targetTimes; }

    /** Any thread: the milliseconds of the last frame drawn by the tree alone, and its serial. */
    double getLastFrameMs() const noexcept { return lastFrameMs.load(); }
    /** Any thread: the processor time of the last frame drawn by the tree alone, and of the last
        bare blend, in milliseconds. */
    double getLastFrameProcessorMs() const noexcept { return lastFrameProcessorMs.load(); }
    double getLastBlendProcessorMs() const noexcept { return lastBlendProcessorMs.load(); }
    int getFrameSerial() const noexcept { return frameSerial.load(); }
    /** Any thread: the centre pixel's colour as the blend and the output last drew it (0xrrggbb). */
    std::atomic<unsigned int> blendCentre { 0 }, outputCentre { 0 };

private:
    bool frameEnded (const Ogre::FrameEvent&) override
    {
        glFinish(); // the software renderer's threads drew the whole frame
        if (targetTimes.isAttached())
            targetTimes.frameEnded (! passBlended);
        if (! passBlended)
        {
            lastFrameMs.store (juce::Time::getMillisecondCounterHiRes() - passStart);
            lastFrameProcessorMs.store (processorMs() - passStartProcessor);
            outputCentre.store (centreOf (*getOutputTarget (1))); // the preview: the output's picture scaled down
            frameSerial.fetch_add (1);
        }
        return true;
    }

    /** The blend of the layers the slots show; false while a slot shows none yet. */
    bool makeBlendScene()
    {
        for (int i = 0; i < layers; ++i)
            if (isSlotEmpty (video::SlotGrid::slotOf (i, 0)))
                return false;
        std::vector<std::string> layerTextures;
        for (int i = 0; i < layers; ++i)
            layerTextures.push_back (getCurrentSource (video::SlotGrid::slotOf (i, 0))->getTextureName());
        const auto material = video_bench::makeOnePassBlend ("bare blend", layerTextures, modes);

        auto* scene = root->createSceneManager();
        auto texture = Ogre::TextureManager::getSingleton().createManual ("bare blend target", "General", Ogre::TEX_TYPE_2D, width,
                                                                           height, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        blendTarget = texture->getBuffer()->getRenderTarget();
        blendTarget->setAutoUpdated (false);
        blendTarget->addViewport (scene->createCamera ("bare blend camera"))->setBackgroundColour (Ogre::ColourValue::Black);
        quad = new Ogre::Rectangle2D (true);
        quad->setCorners (-1.0f, 1.0f, 1.0f, -1.0f, false);
        quad->setBoundingBox (Ogre::AxisAlignedBox::BOX_INFINITE);
        quad->setMaterial (material);
        scene->getRootSceneNode()->attachObject (quad);
        return true;
    }

    double drawBlend()
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        blendTarget->update();
        blendCentre.store (centreOf (*blendTarget)); // waits for the blend to be drawn
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    static unsigned int centreOf (Ogre::RenderTarget& target)
    {
        std::array<Ogre::uint8, 4> pixel {};
        const auto x = target.getWidth() / 2, y = target.getHeight() / 2;
        target.copyContentsToMemory (Ogre::Box (x, y, x + 1, y + 1), Ogre::PixelBox (1, 1, 1, Ogre::PF_BYTE_RGBA, pixel.data()));
        return (unsigned int) pixel[0] << 16 | (unsigned int) pixel[1] << 8 | pixel[2];
    }

    const int layers;
    const std::vector<int> modes; // the columns' blend modes, A onwards
    Ogre::Root* root = nullptr;
    Ogre::RenderTarget* blendTarget = nullptr;
    Ogre::Rectangle2D* quad = nullptr;
    double passStart = 0.0, passStartProcessor = 0.0;
    bool passBlended = false;
    std::atomic<double> lastFrameMs { 0.0 }, lastFrameProcessorMs { 0.0 }, lastBlendProcessorMs { 0.0 };
    std::atomic<int> frameSerial { 0 };
    TargetTimes targetTimes;
};

/** The output's window: a top-level window of the toolkit, full screen on a 1920 by 1080 display. */
struct OutputWindow : juce::Component
{
    OutputWindow()
    {
        setBounds (0, 0, width, height);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }
    ~OutputWindow() override { removeFromDesktop(); }
    void* handle() const { return getPeer() != nullptr ? getPeer()->getNativeHandle() : nullptr; }
};

/** Waits for the condition, a minute at most. */
template <typename Condition>
bool waitFor (Condition&& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

/** Two 0xrrggbb colours a few steps apart at most in each component. */
bool isNear (unsigned int a, unsigned int b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > 4)
            return false;
    return true;
}

struct Figures
{
    double median, worst;
};

Figures figuresOf (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? Figures { 0.0, 0.0 } : Figures { values[values.size() / 2], values.back() };
}

/** The tree drawing the output window and the preview, columns A onwards playing a layer each,
    started once the warm-up has drawn the mix's variants, past the frames on which the driver
    compiles the bare blend. */
class PlayingOutput
{
public:
    /** modes: the columns' blend modes, A onwards (see blendModeCases); the rest lay their
        column over those below. */
    explicit PlayingOutput (int layers, const std::vector<int>& modes = {})
    {
        video_bench::PatternSource::registerKinds (true);
        auto owned = std::make_unique<TimedTree> (layers, modes);
        tree = owned.get();
        tree->setOutputWindowHandles ({ window.handle(), nullptr });
        tree->setOffscreenOutputSize (video_bench::PatternSource::defaultWidth, video_bench::PatternSource::defaultHeight);
        tree->storeOutputWindowBounds (window.handle(), 0, 0, width, height);
        tree->storeOutputWindowVisible (window.handle(), true);
        tree->getPreviewImage().setWanted (true); // as the skin's preview asks
        core = std::make_unique<video::Core> (64, std::move (owned), log);
        tree->setCore (core.get());
        for (int column = 0; column < layers; ++column)
            core->loadSlot (video::SlotGrid::slotOf (column, 0), layerUri (column), tree, false, false);
        for (size_t column = 0; column < modes.size(); ++column) // set before the warm-up, as a set prepared in advance
            core->post (video::ControlMessage (-1, Cmd::SetColumnBlendMode, (int) column, modes[column]));
        core->start();
        if (window.handle() == nullptr || ! video_bench::waitUntilReady (*core))
        {
            problem = video_bench::rendererDidNotStart;
            return;
        }
        // As a performance starts: the warm-up draws what one change can pick before the first
        // pad plays, and the mix then goes over to its own variant as the columns start.
        if (! waitFor ([this] { return core->isWarm() && ! mixMayHaveVariantsToWarmUp(); }))
        {
            problem = "the warm-up did not end";
            return;
        }
        for (int column = 0; column < layers; ++column)
            core->post (video::ControlMessage (0, Cmd::SetSlotActive + column, true));
        if (! waitFor ([this] { return blendMs() >= 0.0; }))
        {
            problem = "the layers were not loaded";
            return;
        }
        for (int i = 0; i < 10; ++i)
            nextFrameMs(), blendMs();
    }

    ~PlayingOutput()
    {
        core->stop();
        core.reset();
        video_bench::PatternSource::registerKinds (false);
        log.deleteFile();
    }

    /** The program the mixer draws its mix with (the renderer held between passes). */
    std::string mixProgram() const
    {
        core->lock();
        auto program = tree->getMixerPlane()->getPass()->getFragmentProgramName();
        core->unlock (false);
        return program;
    }

    /** Whether the warm-up may still have variants of the mix to draw: the columns' modes, set
        before the start, may have reached the mixer after it last had nothing left. */
    bool mixMayHaveVariantsToWarmUp() const
    {
        core->lock();
        const bool may = tree->getMixerPlane()->mayHaveVariantsToWarmUp();
        core->unlock (false);
        return may;
    }

    /** The time of the next frame the tree draws alone; -1 when none comes within a minute. */
    double nextFrameMs() const
    {
        const int seen = tree->getFrameSerial();
        return waitFor ([&] { return tree->getFrameSerial() > seen; }) ? tree->getLastFrameMs() : -1.0;
    }

    /** Times each render target but the bare blend's from the next frame on; their figures. */
    const TargetTimes& startTimingEachTarget() const
    {
        core->send (video::ControlMessage (-1, timeEachTarget), 60000);
        nextFrameMs(); // the frame that was being drawn as the timing began
        return tree->getTargetTimes();
    }

    /** Draws the bare blend now; its time, or -1 while the layers are not all loaded. */
    double blendMs() const
    {
        const auto done = core->send (video::ControlMessage (-1, drawBareBlend), 60000);
        return done->getReply().isDouble() ? (double) done->getReply() : -1.0;
    }

    OutputWindow window;
    const juce::File log = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("frame-time-bench", ".log");
    TimedTree* tree = nullptr;
    std::unique_ptr<video::Core> core;
    const char* problem = nullptr; // why nothing can be measured; null when all is well
};

/** A comparison is only fair while the output shows what the bare blend draws. */
void skipUnlessSamePicture (benchmark::State& state, const TimedTree& tree)
{
    if (! isNear (tree.outputCentre.load(), tree.blendCentre.load()))
        state.SkipWithError (("the output and the bare blend differ: " + juce::String::toHexString ((int) tree.outputCentre.load())
                              + " against " + juce::String::toHexString ((int) tree.blendCentre.load()))
                                 .toRawUTF8());
}

void outputFrameBesideABareBlend (benchmark::State& state)
{
    PlayingOutput output ((int) state.range (0));
    if (output.problem != nullptr)
    {
        state.SkipWithError (output.problem);
        return;
    }
    std::vector<double> outputMs, blendMs, outputProcessorMs, blendProcessorMs;
    for (auto _ : state)
    {
        const auto frame = output.nextFrameMs();
        outputProcessorMs.push_back (output.tree->getLastFrameProcessorMs());
        const auto blend = output.blendMs();
        blendProcessorMs.push_back (output.tree->getLastBlendProcessorMs());
        if (frame < 0.0 || blend < 0.0)
        {
            state.SkipWithError ("the renderer stopped drawing");
            return;
        }
        outputMs.push_back (frame);
        blendMs.push_back (blend);
        state.SetIterationTime (frame / 1000.0);
    }
    skipUnlessSamePicture (state, *output.tree);
    const auto frames = figuresOf (outputMs), blends = figuresOf (blendMs);
    state.counters["output_median_ms"] = frames.median;
    state.counters["output_worst_ms"] = frames.worst;
    state.counters["blend_median_ms"] = blends.median;
    state.counters["blend_worst_ms"] = blends.worst;
    state.counters["ratio"] = blends.median > 0.0 ? frames.median / blends.median : 0.0;
    const auto frameProcessor = figuresOf (outputProcessorMs), blendProcessor = figuresOf (blendProcessorMs);
    state.counters["output_cpu_median_ms"] = frameProcessor.median;
    state.counters["blend_cpu_median_ms"] = blendProcessor.median;
    state.counters["cpu_ratio"] = blendProcessor.median > 0.0 ? frameProcessor.median / blendProcessor.median : 0.0;
    state.counters["dropped_frames"] = output.core->getNumDroppedFrames();
}

void outputFrameByPart (benchmark::State& state)
{
    PlayingOutput output ((int) state.range (0));
    if (output.problem != nullptr)
    {
        state.SkipWithError (output.problem);
        return;
    }
    const auto& times = output.startTimingEachTarget();
    const int copiesBefore = output.tree->getOutputWindowCopies(), framesBefore = output.tree->getFrameSerial();
    std::vector<double> outputMs;
    for (auto _ : state)
    {
        const auto frame = output.nextFrameMs();
        if (frame < 0.0)
        {
            state.SkipWithError ("the renderer stopped drawing");
            return;
        }
        outputMs.push_back (frame);
        state.SetIterationTime (frame / 1000.0);
    }
    state.counters["output_median_ms"] = figuresOf (outputMs).median;
    for (int part = 0; part < TargetTimes::numParts; ++part)
        state.counters[TargetTimes::counterNames[part]] = times.msPerFrame (part);
    const int frames = output.tree->getFrameSerial() - framesBefore;
    state.counters["window_copied_share"] = frames > 0 ? (double) (output.tree->getOutputWindowCopies() - copiesBefore) / frames : 0.0;
}

/** The columns' blend modes of mixBesideABareBlend's cases, A onwards: every column laid over
    those below; A adding to them; A adding, B screening. A on top shows each mode at the centre. */
const std::vector<int> blendModeCases[] = { {}, { 1 }, { 1, 3 } };

/** The mixer's passes of a frame, then the bare blend of the same layers in the same blend modes,
    in turns: one of each an iteration. */
void mixBesideABareBlend (benchmark::State& state)
{
    PlayingOutput output ((int) state.range (0), blendModeCases[state.range (1)]);
    if (output.problem != nullptr)
    {
        state.SkipWithError (output.problem);
        return;
    }
    const auto& times = output.startTimingEachTarget();
    std::vector<double> mixMs, blendMs;
    for (auto _ : state)
    {
        const auto frame = output.nextFrameMs();
        const auto mix = times.lastFrameMs (TargetTimes::chain);
        const auto blend = output.blendMs();
        if (frame < 0.0 || blend < 0.0)
        {
            state.SkipWithError ("the renderer stopped drawing");
            return;
        }
        mixMs.push_back (mix);
        blendMs.push_back (blend);
        state.SetIterationTime (mix / 1000.0);
    }
    skipUnlessSamePicture (state, *output.tree);
    state.SetLabel (output.mixProgram()); // the variant measured
    const auto mixes = figuresOf (mixMs), blends = figuresOf (blendMs);
    state.counters["mix_median_ms"] = mixes.median;
    state.counters["mix_worst_ms"] = mixes.worst;
    state.counters["blend_median_ms"] = blends.median;
    state.counters["blend_worst_ms"] = blends.worst;
    state.counters["mix_over_bare_blend"] = blends.median > 0.0 ? mixes.median / blends.median : 0.0;
}

/** The frames' median before and while the recording runs, in turns: one take a benchmark
    iteration, started and stopped as the session does. */
void outputFrameWhileRecording (benchmark::State& state)
{
    const video_bench::PrivateTemp temp; // the recorder's frame store lives there
    PlayingOutput output (4);
    if (output.problem != nullptr)
    {
        state.SkipWithError (output.problem);
        return;
    }
    auto& core = *output.core;
    core.settingChanged ("VideoRecordingMode", juce::String (state.range (0)));
    core.post (video::ControlMessage (-1, Cmd::SetRecordingFolder, temp.folder.getFullPathName()));
    core.post (video::ControlMessage (-1, Cmd::SetRecordingFiles, temp.folder.getChildFile ("take.wav").getFullPathName()));
    const auto framesMs = [&output] (int count) {
        std::vector<double> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back (output.nextFrameMs());
        return frames;
    };
    std::vector<double> idleMs, recordingMs, extraMs;
    int take = 0;
    for (auto _ : state)
    {
        const auto idle = framesMs (framesPerTake);
        core.post (video::ControlMessage (-1, Cmd::SetRecordingFileName, "take " + juce::String (++take)));
        core.post (video::ControlMessage (-1, Cmd::PrepareRecording));
        core.post (video::ControlMessage (-1, Cmd::StartRecording));
        framesMs (3); // the recorded picture bound at its size
        const auto recording = framesMs (framesPerTake);
        core.post (video::ControlMessage (-1, Cmd::StopRecording));
        framesMs (3); // and at the output's again
        if (temp.folder.findChildFiles (juce::File::findFiles, false, "take " + juce::String (take) + "*.mp4").isEmpty()
            || std::find (recording.begin(), recording.end(), -1.0) != recording.end())
        {
            state.SkipWithError ("the recording did not start, or the renderer stopped drawing");
            return;
        }
        idleMs.insert (idleMs.end(), idle.begin(), idle.end());
        recordingMs.insert (recordingMs.end(), recording.begin(), recording.end());
        extraMs.push_back (figuresOf (recording).median - figuresOf (idle).median);
        state.SetIterationTime (figuresOf (recording).median / 1000.0);
    }
    const auto idle = figuresOf (idleMs), recording = figuresOf (recordingMs);
    state.counters["idle_median_ms"] = idle.median;
    state.counters["recording_median_ms"] = recording.median;
    state.counters["recording_worst_ms"] = recording.worst;
    state.counters["extra_median_ms"] = figuresOf (extraMs).median; // of the takes' differences
}

BENCHMARK (outputFrameBesideABareBlend)->Arg (1)->Arg (4)->Arg (8)->Iterations (samples)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (outputFrameByPart)->Arg (1)->Arg (4)->Arg (8)->Iterations (samples)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (mixBesideABareBlend)->ArgsProduct ({ { 4, 8 }, { 0, 1, 2 } })->ArgNames ({ "layers", "modes" })->Iterations (samples)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (outputFrameWhileRecording)->Arg (3)->Arg (4)->Iterations (takes)->UseManualTime()->Unit (benchmark::kMillisecond);

} // namespace output_frame_time_benchmark
