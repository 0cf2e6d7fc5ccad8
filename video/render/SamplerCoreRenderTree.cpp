#include "video/render/SamplerCoreRenderTree.h"
#include "platform/x11/InterfaceErrorHandlerKept.h"
#include "video/titler/TitlerImageOverlay.h"
#include "video/titler/TitlerTextOverlay.h"

#include "video/core/Core.h"
#include "video/core/RenderEngine.h"
#include "video/core/FrameCache.h"
#include "video/core/RenderTargetOrder.h"
#include "video/core/SyncAudio.h"
#include "video/core/SyncClock.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/render/OutputWindowCopy.h"
#include "video/render/RenderTreeRecording.h"
#include "video/render/RenderTreeSharing.h"
#include "video/sources/FxBox.h"
#include "video/sources/FxPass.h"
#include "video/sources/MixerPlane.h"
#include "video/sources/PictureControlVariant.h"
#include "video/sources/SlotFx.h"
#include "video/sources/Source.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTargetListener.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneManagerEnumerator.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace video
{

namespace sampler_core_render_tree
{
std::atomic<int> liveCount { 0 };

/** The mix a fresh renderer shows until a transition is chosen: the columns stacked, A on top. */
constexpr const char* startingMixer = "zentrova_sampler_transition_layered";
constexpr const char* group = "General";

/** The pass whose picture the mixer shows: its last active one; null when none is. */
const FxPass* shownPassOf (const MixerPlane& mixer)
{
    for (int pass = MixerPlane::numPasses; --pass >= 0;)
        if (mixer.isPassActive (pass))
            return mixer.getChainPass (pass);
    return nullptr;
}
} // namespace sampler_core_render_tree

/** Around each drawing of an output: the mixer told when the output that shows it draws, and the
    output copied into the picture the user interface paints afterwards. */
class SamplerCoreRenderTree::OutputListener : public Ogre::RenderTargetListener
{
public:
    OutputListener (SamplerCoreRenderTree& t, int o) : tree (t), output (o) {}
    void preRenderTargetUpdate (const Ogre::RenderTargetEvent&) override { tree.drawingOutput (output, true); }
    void postRenderTargetUpdate (const Ogre::RenderTargetEvent&) override
    {
        tree.drawingOutput (output, false);
        tree.captureOutput (output);
    }

private:
    SamplerCoreRenderTree& tree;
    const int output;
};

SamplerCoreRenderTree::SamplerCoreRenderTree (int slotCount, const FxList* fxList)
    : numSlots (juce::jlimit (0, SlotGrid::maxSlots, slotCount)), fxBox (std::make_unique<FxBox> (fxList))
{
    sampler_core_render_tree::liveCount.fetch_add (1);
    const double startX[] = { -1.0, 1.0, 1.0, -1.0 }, startY[] = { -1.0, -1.0, 1.0, 1.0 };
    for (size_t i = 0; i < 4; ++i)
    {
        cornerX[i].store (startX[i]);
        cornerY[i].store (startY[i]);
    }
    outputs[1].visible.store (true); // the preview shows in the skin unless told otherwise
    recording = makeRecording();
    displayConfigurationChanged();
    startTimer (1000); // the toolkit reports no display changes: a disconnected display is seen within a second
}

SamplerCoreRenderTree::~SamplerCoreRenderTree()
{
    stopTimer();
    sampler_core_render_tree::liveCount.fetch_sub (1);
}

int SamplerCoreRenderTree::getLiveCount() noexcept
{
    return sampler_core_render_tree::liveCount.load();
}

bool SamplerCoreRenderTree::setOutputWindowHandles (const juce::Array<void*>& handles)
{
    if (handles.size() < numOutputs)
        return false;
    for (int i = 0; i < numOutputs; ++i)
        outputs[(size_t) i].handle = handles[i];
    return true;
}

void SamplerCoreRenderTree::setOffscreenOutputSize (int width, int height)
{
    offscreenWidth.store (std::max (4, width));
    offscreenHeight.store (std::max (2, height));
}

void SamplerCoreRenderTree::storeOutputWindowBounds (void* handle, int x, int y, int width, int height)
{
    const std::lock_guard<std::mutex> guard (boundsLock);
    for (int i = 0; i < numOutputs; ++i)
        if (handle != nullptr && outputs[(size_t) i].handle == handle)
            outputBounds[(size_t) i] = width == 0 || height == 0 ? juce::Rectangle<int> (x, y, 4, 2)
                                                                 : juce::Rectangle<int> (x, y, width, height);
}

void SamplerCoreRenderTree::storeOutputWindowVisible (void* handle, bool visible)
{
    for (auto& output : outputs)
        if (handle != nullptr && output.handle == handle)
            output.visible.store (visible);
}

void SamplerCoreRenderTree::setOutputVisible (int output, bool visible)
{
    if (output >= 0 && output < numOutputs)
        outputs[(size_t) output].visible.store (visible);
}

void* SamplerCoreRenderTree::getOutputWindowHandle (int output) const noexcept
{
    return output >= 0 && output < numOutputs ? outputs[(size_t) output].handle : nullptr;
}

// ---- set-up, render thread -------------------------------------------------------------------

bool SamplerCoreRenderTree::createScene (Ogre::Root& ogreRoot)
{
    root = &ogreRoot;
    backgroundSceneManager = root->createSceneManager (Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sceneManagerBackground");
    backgroundCamera = backgroundSceneManager->createCamera ("CameraBackground");
    for (int i = 0; i < numOutputs; ++i)
        createOutput (i);
    createBlankTexture();
    createBlankSources();
    createPlanes();
    setUpCameras();
    relayout();
    if (sharing != nullptr)
        sharing->start();
    return mixerPlane != nullptr;
}

void SamplerCoreRenderTree::createOutput (int index)
{
    auto& output = outputs[(size_t) index];
    createOutputTarget (output, "Window" + std::to_string (index));
    createScene (output, index);
}

void SamplerCoreRenderTree::createOutputTarget (Output& output, const std::string& name)
{
    if (output.handle != nullptr)
    {
        Ogre::NameValuePairList parameters;
        parameters["vsync"] = "No"; // llvmpipe: the render loop paces itself
        parameters["FSAA"] = "0";
        parameters["externalWindowHandle"] = std::to_string ((unsigned long) (juce::pointer_sized_uint) output.handle);
        {
            // Ogre's GL support sets an X error handler of its own for the process as it makes a
            // window and leaves it there, where the interface's X errors would later call into its
            // unloaded plug-in at shut-down.
            const platform::InterfaceErrorHandlerKept interfaceHandlerKept;
            output.window = root->createRenderWindow (name, 640, 480, false, &parameters);
        }
        output.window->setDeactivateOnFocusChange (false);
        output.window->windowMovedOrResized();
        output.target = output.window;
        return;
    }
    output.textureName = name + " texture";
    auto texture = Ogre::TextureManager::getSingleton().createManual (
        output.textureName, sampler_core_render_tree::group, Ogre::TEX_TYPE_2D, (Ogre::uint) offscreenWidth.load(),
        (Ogre::uint) offscreenHeight.load(), 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    output.target = texture->getBuffer()->getRenderTarget();
    // Drawn after the planes' own render textures, as a window is: the preview shows this
    // frame's mix, not the last one's.
    setRenderTargetGroup (*output.target, OGRE_DEFAULT_RT_GROUP);
}

void SamplerCoreRenderTree::createScene (Output& output, int index)
{
    const auto suffix = std::to_string (index);
    output.sceneManager = root->createSceneManager (Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sceneManager" + suffix);
    output.camera = output.sceneManager->createCamera ("Camera" + suffix);
    output.backgroundViewport = output.target->addViewport (backgroundCamera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    output.backgroundViewport->setOverlaysEnabled (false);
    output.viewport = output.target->addViewport (output.camera, 1, 0.0f, 0.0f, 1.0f, 1.0f);
    // The titler's overlays are drawn over the outputs' pictures, never inside the planes'.
    if (auto* overlays = RenderEngine::getOverlaySystem())
        output.sceneManager->addRenderQueueListener (overlays);
}

void SamplerCoreRenderTree::createBlankTexture()
{
    // Shown by columns whose slots show nothing: transparent black, whether or not the empty
    // source kind exists.
    blankTexture = "SamplerCoreRenderTree blank";
    auto texture = Ogre::TextureManager::getSingleton().createManual (
        blankTexture, sampler_core_render_tree::group, Ogre::TEX_TYPE_2D, 2, 2, 0, Ogre::PF_BYTE_RGBA);
    const std::array<Ogre::uint8, 16> transparent {};
    texture->getBuffer()->blitFromMemory (Ogre::PixelBox (2, 2, 1, Ogre::PF_BYTE_RGBA, (void*) transparent.data()));
}

void SamplerCoreRenderTree::setDataSources (SamplerDataSourceRegistrar* lists)
{
    dataSources = lists;
    fxBox->setFxList (lists);
}

void SamplerCoreRenderTree::createBlankSources()
{
    for (int i = 0; i < numSlots; ++i)
    {
        auto* blank = Source::createForUri ({}, false, true, true, nullptr, nullptr, this);
        if (blank != nullptr)
        {
            blank->handleEvent ("color", 0.0, 0.0, 0.0, 0.0);
            blank->setPlaybackMode (1);
        }
        slots[(size_t) i].blank = blank;
    }
}

void SamplerCoreRenderTree::createPlanes()
{
    auto& mixerOutput = outputs[0];
    mixerPlane = std::make_unique<MixerPlane> ("MixerPlane", mixerOutput.sceneManager, mixerOutput.viewport,
                                               mixerOutput.backgroundViewport, core, false);
    mixerPlane->setStretched (true);
    const auto chosen = dataSources != nullptr ? dataSources->getSelectedTransitionShaderUri() : juce::String();
    if (chosen.isEmpty())
        mixerPlane->setShader (sampler_core_render_tree::startingMixer);
    else
        mixerPlane->setFx (chosen.toStdString());
    for (int input = 0; input < SlotGrid::numColumns; ++input)
    {
        showBlank (input);
        mixerPlane->setInputVisible (input, false);
    }
    setRatioModeOfInputs();
    fxBox->setTargetPlane (mixerPlane.get(), 0);
    fxBox->setFxTarget (0, 0);
    fxBox->setFxTarget (1, 0);
    fxBox->setFxUri (1, picture_control_variant::programName);
    fxBox->setFxActive (1, true);
    mixerPlane->setChainAddressing (1, 3); // border: perspective corners moved inwards show black around

    auto& previewOutput = outputs[1];
    previewPlane = std::make_unique<Plane> ("PreviewPlane", previewOutput.sceneManager, previewOutput.viewport,
                                            previewOutput.backgroundViewport, core, true);
    previewPlane->createInputTexture (mixerOutput.camera, 0, -1, -1, false);
    if (mixerOutput.window != nullptr)
        outputWindowCopy = std::make_unique<OutputWindowCopy> (*mixerOutput.window, *mixerOutput.viewport, *mixerOutput.backgroundViewport);
    for (int i = 0; i < numOutputs; ++i)
    {
        outputListeners[(size_t) i] = std::make_unique<OutputListener> (*this, i);
        outputs[(size_t) i].target->addListener (outputListeners[(size_t) i].get());
    }
}

namespace sampler_core_render_tree
{
/** Puts the camera at (0, 0, 50) of its scene, looking at the point, on a node of its own. */
void place (Ogre::SceneManager& scene, Ogre::Camera& camera, const Ogre::Vector3& lookingAt)
{
    auto* node = scene.getRootSceneNode()->createChildSceneNode();
    node->attachObject (&camera);
    node->setPosition (0.0f, 0.0f, 50.0f);
    node->lookAt (lookingAt, Ogre::Node::TS_WORLD);
}
} // namespace sampler_core_render_tree

void SamplerCoreRenderTree::setUpCameras()
{
    sampler_core_render_tree::place (*backgroundSceneManager, *backgroundCamera, { 0.0f, 0.0f, -1.0f });
    backgroundCamera->setNearClipDistance (1.0f);
    for (auto& output : outputs)
    {
        sampler_core_render_tree::place (*output.sceneManager, *output.camera, { 0.0f, 0.0f, 0.0f });
        output.camera->setNearClipDistance (5.0f);
        output.camera->setAutoAspectRatio (true);
        for (auto* viewport : { output.viewport, output.backgroundViewport })
        {
            viewport->setBackgroundColour (Ogre::ColourValue::Black);
            viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
            viewport->clear (Ogre::FBT_COLOUR | Ogre::FBT_DEPTH | Ogre::FBT_STENCIL, Ogre::ColourValue::Black, 1.0f, 0);
        }
    }
}

void SamplerCoreRenderTree::drawingOutput (int output, bool drawing)
{
    if (output != 0 || mixerPlane == nullptr)
        return;
    mixerPlane->drawingShownTarget (drawing);
    if (outputWindowCopy == nullptr)
        return;
    if (! drawing)
        outputWindowCopy->windowDrawn (*mixerPlane);
    else if (outputWindowCopy->windowDrawing (*mixerPlane, sampler_core_render_tree::shownPassOf (*mixerPlane)))
        outputWindowCopies.fetch_add (1);
}

void SamplerCoreRenderTree::captureOutput (int output)
{
    auto& image = outputImages[(size_t) output];
    auto* target = outputs[(size_t) output].target;
    if (! image.isWanted() || target == nullptr)
        return;
    auto& capture = captures[(size_t) output];
    if (capture.read (*target))
        image.store (capture.getWidth(), capture.getHeight(), capture.getPixels());
}

Ogre::RenderTarget* SamplerCoreRenderTree::getOutputTarget (int output) const
{
    return output >= 0 && output < numOutputs ? outputs[(size_t) output].target : nullptr;
}

bool SamplerCoreRenderTree::warmUpStep()
{
    // A variant's first draw holds the render thread for a fifth of a second and more on a
    // software renderer with an empty shader cache, so variants are drawn only while the output
    // shows nothing that moves: between the program's start and the first pad, and whenever every
    // pad has stopped. Drawing one now and then while pads play would still freeze a performer's
    // picture with each one, while the driver's shader cache on disk makes every later start's
    // warm-up a matter of a second or two, well inside the idle moments before a set. A press
    // that comes during a draw shows in the pass after it, and from then on the warm-up waits.
    // The warm-up readies what is one change away from the mix in use and the mix's full
    // variant; a change further away draws the full variant until the next idle moment has drawn
    // its own (see MixerPlane::programFor), so no pass compiles while pads play.
    if (mixerPlane == nullptr || ! mixerPlane->mayHaveVariantsToWarmUp())
        return false;
    return showsSomethingLive() || mixerPlane->warmUpNextVariant();
}

bool SamplerCoreRenderTree::showsSomethingLive() const
{
    for (int column = 0; column < SlotGrid::numColumns; ++column)
        if (columnHasActiveSource (column))
            return true;
    const bool titlerShown = (titlerImage != nullptr && titlerImage->isShown()) || (titlerText != nullptr && titlerText->isShown());
    return titlerShown || recording->isRecording() || fxBox->hasAnimatedFx();
}

// ---- shut-down, render thread ----------------------------------------------------------------

void SamplerCoreRenderTree::shutDown()
{
    if (root == nullptr)
        return;
    recording->stopRecording();
    if (sharing != nullptr)
        sharing->shutDown();
    titlerImage.reset();
    titlerText.reset();
    fxBox->clearTargetPlanes();
    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        slot.fx.reset();
        if (slot.current != slot.blank)
            releaseSource (slot.current);
        releaseSource (slot.blank);
        slot.current = nullptr;
        slot.active = false;
    }
    for (int i = 0; i < numOutputs; ++i)
        if (outputListeners[(size_t) i] != nullptr && outputs[(size_t) i].target != nullptr)
            outputs[(size_t) i].target->removeListener (outputListeners[(size_t) i].get());
    if (outputWindowCopy != nullptr)
        outputWindowCopy->release();
    outputWindowCopy.reset();
    previewPlane.reset();
    mixerPlane.reset();
    for (auto& output : outputs)
        destroyOutput (output);
    root->destroySceneManager (backgroundSceneManager);
    backgroundSceneManager = nullptr;
    Ogre::TextureManager::getSingleton().remove (blankTexture, sampler_core_render_tree::group);
    root = nullptr;
}

void SamplerCoreRenderTree::destroyOutput (Output& output)
{
    if (output.target != nullptr)
        output.target->removeAllViewports();
    if (output.sceneManager != nullptr)
        root->destroySceneManager (output.sceneManager);
    if (output.window != nullptr)
        root->getRenderSystem()->destroyRenderWindow (output.window->getName());
    if (! output.textureName.empty())
        Ogre::TextureManager::getSingleton().remove (output.textureName, sampler_core_render_tree::group);
    output.window = nullptr;
    output.target = nullptr;
    output.sceneManager = nullptr;
    output.textureName.clear();
}

// ---- per frame, render thread ----------------------------------------------------------------

bool SamplerCoreRenderTree::update()
{
    if (ratioModeChanged.exchange (false))
        setRatioModeOfInputs();
    recording->captureRecordingFrame (passShownAtMs); // the picture of the last pass
    if (sharing != nullptr)
        sharing->shareLatestFrame();
    takeFinishedChecks();
    const bool shown = prepareFrame();
    followDisplayRefresh();
    // A recording, and a picture shared with other programs, draw with no output on screen.
    if (! shown && ! recording->isRecording() && ! isSharing())
        return false;
    if (recording->isRecordingFrameDue())
        dirty.store (true);
    updatePreviewInput();
    updateClock();
    if (updateTitler())
        dirty.store (true);
    const bool audioChanged = updateAudio();
    if (updateSources (dirty.load()) || audioChanged)
        dirty.store (true);
    return true;
}

bool SamplerCoreRenderTree::prepareFrame()
{
    bool someShown = false;
    float fps = 0.0f;
    for (int i = 0; i < numOutputs; ++i)
    {
        auto* target = outputs[(size_t) i].target;
        if (target == nullptr)
            continue;
        const bool shown = isOutputOnScreen (i);
        target->setActive (shown);
        if (shown && ! someShown)
            fps = target->getStatistics().avgFPS;
        someShown = someShown || shown;
    }
    averageFps.store (fps);
    return someShown;
}

bool SamplerCoreRenderTree::isOutputOnScreen (int index) const
{
    if (index < 0 || index >= numOutputs)
        return false;
    const auto& output = outputs[(size_t) index];
    if (output.target == nullptr || ! output.visible.load())
        return false;
    const auto area = windowAreaOf (index);
    if (! area.has_value())
        return true; // a render texture is always "on screen" while wanted
    return area->getWidth() > 2 && area->getHeight() > 2 && overlapsADisplay (*area);
}

std::optional<juce::Rectangle<int>> SamplerCoreRenderTree::windowAreaOf (int index) const
{
    const auto* window = outputs[(size_t) index].window;
    if (window == nullptr)
        return std::nullopt;
    unsigned int width = 0, height = 0, depth = 0;
    int left = 0, top = 0;
    window->getMetrics (width, height, depth, left, top);
    return juce::Rectangle<int> (left, top, (int) width, (int) height);
}

void SamplerCoreRenderTree::followDisplayRefresh()
{
    if (core == nullptr)
        return;
    const auto shownOutput = isOutputOnScreen (0) ? windowAreaOf (0) : std::nullopt;
    const auto hz = [this, &shownOutput] {
        const std::lock_guard<std::mutex> guard (displayLock);
        return DisplayRefresh::refreshFor (displays, shownOutput);
    }();
    core->setDisplayRefreshRate (hz.value_or (std::numeric_limits<double>::quiet_NaN()));
}

void SamplerCoreRenderTree::displayConfigurationChanged()
{
    juce::Array<DisplayRefresh> found;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        found.add ({ display.totalArea, display.isMain, display.verticalFrequencyHz });
    const std::lock_guard<std::mutex> guard (displayLock);
    displays = std::move (found);
}

bool SamplerCoreRenderTree::overlapsADisplay (juce::Rectangle<int> area) const
{
    const std::lock_guard<std::mutex> guard (displayLock);
    // No display known (a display server that reports none): trust the window.
    return displays.isEmpty()
        || std::any_of (displays.begin(), displays.end(), [area] (const auto& display) { return ! display.area.getIntersection (area).isEmpty(); });
}

bool SamplerCoreRenderTree::updateTitler()
{
    if (titlerImage == nullptr && titlerText == nullptr)
        return false;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto seconds = lastTitlerFrameMs > 0.0 ? (now - lastTitlerFrameMs) / 1000.0 : 0.0;
    lastTitlerFrameMs = now;
    // The full-screen output's size, or the preview's while it has none.
    auto* target = outputs[0].target != nullptr ? outputs[0].target : outputs[1].target;
    const int width = target != nullptr ? (int) target->getWidth() : 0, height = target != nullptr ? (int) target->getHeight() : 0;
    bool changed = false;
    if (titlerImage != nullptr)
    {
        titlerImage->setViewportSize (seconds, width, height);
        changed = titlerImage->consumeChanged();
    }
    if (titlerText != nullptr)
    {
        titlerText->setViewportSize (seconds, width, height);
        changed = titlerText->consumeChanged() || changed;
    }
    return changed;
}

void SamplerCoreRenderTree::updateClock()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    passShownAtMs = now;
    auto* clock = core != nullptr ? core->getSyncClock() : nullptr;
    if (clock == nullptr)
        return;
    const auto latency = clock->getOutputLatencyMs();
    outputLatencyMs = std::isfinite (latency) ? juce::jlimit (0.0, maxOutputLatencyMs, latency) : 0.0;
    // The pass shows what is heard now: the sound computed the latency ago.
    passShownAtMs = now - outputLatencyMs;
    for (int i = 0; i < numSlots; ++i)
        if (auto* source = slots[(size_t) i].current)
        {
            const bool heard = hearPad (*clock, i, now);
            followPadPlaying (i, heard);
            // What is heard now was computed the latency ago. Just after a loop's end (or a stop
            // still to be heard) the clock's value is less than the latency: the picture keeps its
            // last place rather than jump back.
            const auto heardValue = [this, heard] (double computed) -> std::optional<double> {
                if (heard && computed < outputLatencyMs)
                    return std::nullopt;
                return juce::jmax (0.0, computed - outputLatencyMs);
            };
            if (source->followsPosition())
                if (const auto position = heardValue (clock->getPadPosition (i)))
                    source->setPosition (*position);
            if (source->followsTime())
                if (const auto time = heardValue (clock->getPadPlayTime (i)))
                    source->setTime (*time);
        }
}

bool SamplerCoreRenderTree::hearPad (SyncClock& clock, int slotIndex, double nowMs)
{
    auto& heard = slots[(size_t) slotIndex].heard;
    const bool playing = clock.isPadPlaying (slotIndex);
    // A start is dated by the sound the pad played since: the pass that sees it comes up to a
    // period after it, or more behind a slow pass, and the picture would start that much late.
    const double playedMs = playing && ! heard.lastSeen() ? clock.getPadPlayTime (slotIndex) : 0.0;
    heard.see (playing, nowMs, outputLatencyMs, playedMs);
    // The pass nearest the moment a change is heard shows it: a latency shorter than half a pass
    // (the limiter's alone) costs the picture no pass.
    return heard.heardAt (nowMs + core->getFramePeriodMs() / 2.0);
}

void SamplerCoreRenderTree::followPadPlaying (int slotIndex, bool playing)
{
    // Only a change of the pad's state counts: the slot's "SetSlotActive" command, which follows
    // on the message thread, stays what decides otherwise (and the only way for a slot without a
    // pad).
    auto& slot = slots[(size_t) slotIndex];
    if (playing == slot.padPlaying)
        return;
    slot.padPlaying = playing;
    if (playing == slot.active)
        return;
    setSlotActive (SlotGrid::columnOfSlot (slotIndex), slotIndex % SlotGrid::rowsPerColumn, playing);
    dirty.store (true);
}

bool SamplerCoreRenderTree::commandSlotActive (int column, int row, bool active)
{
    // The command follows the pad's change on the message thread, often before the output plays
    // it: the clock is asked first, so that a change it has not shown yet is not shown early.
    const int slotIndex = SlotGrid::slotOf (column, row);
    auto* clock = core != nullptr ? core->getSyncClock() : nullptr;
    if (clock != nullptr && isSlotIndex (slotIndex))
    {
        hearPad (*clock, slotIndex, juce::Time::getMillisecondCounterHiRes());
        const auto& heard = slots[(size_t) slotIndex].heard;
        if (heard.isChangePending() && heard.lastSeen() == active)
            return true;
    }
    return setSlotActive (column, row, active);
}

bool SamplerCoreRenderTree::updateAudio()
{
    auto* audio = core != nullptr ? core->getSyncAudio() : nullptr;
    if (audio == nullptr)
        return false;
    level = audio->getLevel (0);
    if (historyCount < historySize)
        history[(size_t) historyCount++] = (float) level;
    else
    {
        history[(size_t) historyWrite] = (float) level;
        historyWrite = (historyWrite + 1) % historySize;
    }
    if (spectrumUsers > 0)
        audio->getSpectrum (-1, spectrum.data(), analysisSize, 0.9f);
    if (waveformUsers > 0)
        audio->getWaveform (-1, waveform.data(), analysisSize);
    return fxBox->updateAudioEnergy (audio);
}

const float* SamplerCoreRenderTree::getAudioLevelHistory()
{
    // Oldest first: once full, the oldest is where the next one goes.
    for (int i = 0; i < historyCount; ++i)
        orderedHistory[(size_t) i] = history[(size_t) ((historyWrite + i) % historySize)];
    return orderedHistory.data();
}

void SamplerCoreRenderTree::takeFinishedChecks()
{
    for (int i = 0; i < numSlots; ++i)
        if (auto* source = slots[(size_t) i].current)
            source->takeFinishedChecks();
}

bool SamplerCoreRenderTree::updateSources (bool force)
{
    bool changed = false;
    for (auto* plane : { static_cast<Plane*> (mixerPlane.get()), previewPlane.get() })
        if (plane != nullptr)
            changed = plane->updateBehaviour() || changed;
    if (mixerPlane != nullptr)
        changed = mixerPlane->reloadChangedFx() || changed;
    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        if (slot.current == nullptr || ! slot.active)
            continue;
        if (slot.current->takeTextureChanged())
            rebindSlot (i, true, false);
        changed = slot.current->update (force) || changed;
        if (slot.fx != nullptr)
        {
            renderSlotFx (i);
            changed = true; // the FX may follow the time
        }
    }
    if (fxBox->hasAnimatedFx())
        changed = true;
    if (changed)
        fxBox->stopUpdates();
    return fxBox->applyToPlanes() || changed;
}

void SamplerCoreRenderTree::relayout()
{
    for (auto* plane : { static_cast<Plane*> (mixerPlane.get()), previewPlane.get() })
        if (plane != nullptr)
            plane->resetViewports();
    for (int i = 0; i < numOutputs; ++i)
        if (auto* window = outputs[(size_t) i].window)
        {
            window->windowMovedOrResized();
            // The window's size as its host last reported it: the render window, asking on a
            // connection of its own, was seen to keep a size its host had already changed.
            const auto bounds = [this, i] {
                const std::lock_guard<std::mutex> guard (boundsLock);
                return outputBounds[(size_t) i];
            }();
            if (! bounds.isEmpty() && ((int) window->getWidth() != bounds.getWidth() || (int) window->getHeight() != bounds.getHeight()))
                window->resize ((unsigned int) bounds.getWidth(), (unsigned int) bounds.getHeight());
        }
    if (mixerPlane != nullptr && previewPlane != nullptr)
        previewPlane->setSourceAspect (true, mixerPlane->getAspectRatio());
    for (auto* plane : { static_cast<Plane*> (mixerPlane.get()), previewPlane.get() })
        if (plane != nullptr)
            plane->updateViewportsForRatio();
    bindPreviewInput(); // at the size the preview's viewport now has
    dirty.store (true);
}

// ---- settings and services -------------------------------------------------------------------

void SamplerCoreRenderTree::settingChanged (const juce::String& key, const juce::String& value)
{
    if (key == "RatioMode")
    {
        // Under the render lock already (the core holds it): applied at the next pass, or when
        // the mixer is built.
        ratioMode.store (value.getIntValue());
        ratioModeChanged.store (true);
    }
    mediaSettingChanged (key, value);
}

void SamplerCoreRenderTree::setRatioModeOfInputs()
{
    if (mixerPlane == nullptr)
        return;
    for (int input = 0; input < SlotGrid::numColumns; ++input)
        mixerPlane->setRatioMode (ratioMode.load(), input);
    mixerPlane->refreshTextureRatios(); // the viewport kept its size: its own callback would not send them
    dirty.store (true);
}

double SamplerCoreRenderTree::getCornerX (int corner) const
{
    return corner >= 0 && corner < 4 ? cornerX[(size_t) corner].load() : 0.0;
}

double SamplerCoreRenderTree::getCornerY (int corner) const
{
    return corner >= 0 && corner < 4 ? cornerY[(size_t) corner].load() : 0.0;
}

void SamplerCoreRenderTree::retainSpectrum()
{
    if (++spectrumUsers == 1 && core != nullptr)
        core->setAnalysisSwitch1 (-1, true);
}

void SamplerCoreRenderTree::releaseSpectrum()
{
    if (spectrumUsers > 0 && --spectrumUsers == 0 && core != nullptr)
        core->setAnalysisSwitch1 (-1, false);
}

void SamplerCoreRenderTree::retainWaveform()
{
    if (++waveformUsers == 1 && core != nullptr)
        core->setAnalysisSwitch2 (-1, true);
}

void SamplerCoreRenderTree::releaseWaveform()
{
    if (waveformUsers > 0 && --waveformUsers == 0 && core != nullptr)
        core->setAnalysisSwitch2 (-1, false);
}

int SamplerCoreRenderTree::slotShowing (const Source* source) const
{
    for (int i = numSlots; --i >= 0;)
        if (slots[(size_t) i].current == source)
            return i;
    return -1;
}

void SamplerCoreRenderTree::reportShaderInputs (Source* source, const juce::Array<juce::var>& inputs)
{
    if (const auto slot = slotShowing (source); slot >= 0 && core != nullptr)
        core->shaderInputsDeclared (slot, inputs);
}

void SamplerCoreRenderTree::reportShaderFailure (Source* source, const juce::String& why)
{
    if (const auto slot = slotShowing (source); slot >= 0 && core != nullptr)
        core->shaderFailed (slot, why);
}

} // namespace video
