// How a pad's media reaches its slot: made and opened on the thread that asks, installed on the
// render thread, reused where it can be, released where that is safe, bound into its column.
#include "video/render/SamplerCoreRenderTree.h"

#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/FrameCache.h"
#include "video/core/RenderCommands.h"
#include "video/render/RenderTreeRecording.h"
#include "video/render/SlotSourceHandle.h"
#include "video/sources/FxBox.h"
#include "video/sources/MixerPlane.h"
#include "video/sources/SlotFx.h"
#include "video/sources/Source.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreVector2.h>
#include <OGRE/OgreViewport.h>

namespace video
{

namespace sampler_core_render_tree_slots
{
constexpr const char* emptyKind = "SourceEmpty";
} // namespace sampler_core_render_tree_slots

bool SamplerCoreRenderTree::isEmptySource (const Source* source)
{
    return source != nullptr && source->getTypeName() == sampler_core_render_tree_slots::emptyKind;
}

Source* SamplerCoreRenderTree::getCurrentSource (int slot) const
{
    return isSlotIndex (slot) ? slots[(size_t) slot].current : nullptr;
}

bool SamplerCoreRenderTree::isSlotEmpty (int slot) const
{
    if (! isSlotIndex (slot))
        return true;
    const auto& entry = slots[(size_t) slot];
    return entry.current == nullptr || entry.current == entry.blank;
}

bool SamplerCoreRenderTree::isSlotActive (int slot) const
{
    return isSlotIndex (slot) && slots[(size_t) slot].active;
}

bool SamplerCoreRenderTree::loadSlot (int slotIndex, const juce::String& uri, bool flag, bool)
{
    // Only the new source is touched here, on the calling thread: the slot's table and the
    // sources it shows belong to the render thread, which installs what this posts.
    if (! isSlotIndex (slotIndex) || core == nullptr)
        return false;
    const auto text = uri.toStdString();
    Source* made = nullptr;
    if (! text.empty())
    {
        made = Source::createForUri (text, flag, false, false, frameCacheOf (slotIndex), nullptr, this);
        if (made != nullptr)
        {
            made->setPlaybackMode (slots[(size_t) slotIndex].playbackMode.load());
            if (! made->open (text, flag))
            {
                SlotSourceHandle discarded (made); // deletes it
                made = nullptr;
            }
        }
    }
    core->post (ControlMessage (slotIndex, RenderCommands::InstallSlotSource, juce::var (new SlotSourceHandle (made))));
    return made != nullptr || text.empty();
}

FrameCache* SamplerCoreRenderTree::frameCacheOf (int slot)
{
    // Made on the first load of the slot, not for all 64 slots at once: each is 16 MB.
    const std::lock_guard<std::mutex> guard (frameCacheLock);
    auto& cache = frameCaches[(size_t) slot];
    if (cache == nullptr)
        cache = std::make_unique<FrameCache> (frameCacheBytes, 0, FrameCache::Storage::heap);
    return cache.get();
}

bool SamplerCoreRenderTree::loadSlotNow (int slot, const std::string& uri, bool flag)
{
    Source* made = nullptr;
    if (! uri.empty())
    {
        made = Source::createForUri (uri, flag, true, false, nullptr, nullptr, this);
        if (made != nullptr)
            made->setPlaybackMode (1);
    }
    if (! uri.empty() && made == nullptr)
        return false;
    return installSource (slot, made);
}

bool SamplerCoreRenderTree::installSource (int slotIndex, Source* source)
{
    if (! isSlotIndex (slotIndex))
    {
        releaseSource (source);
        return false;
    }
    auto& slot = slots[(size_t) slotIndex];
    if (source == nullptr)
        source = slot.blank;
    auto* old = slot.current;
    if (old == source)
        return true;
    const bool oldEmpty = old == nullptr || old == slot.blank || isEmptySource (old);
    const bool newEmpty = source == nullptr || source == slot.blank || isEmptySource (source);
    slot.current = source;
    if (source != nullptr && source != slot.blank)
        source->load (source->getUri());
    if (old != nullptr && old != slot.blank)
    {
        old->stop();
        releaseSource (old);
    }
    if (slot.active)
    {
        if (source != nullptr)
            source->setActive (true);
        // A pad started while its slot was empty shows its picture as soon as it comes.
        updateColumnActivity (SlotGrid::columnOfSlot (slotIndex), slotIndex, true);
        rebindSlot (slotIndex, true, newEmpty);
    }
    relayout();
    if (oldEmpty != newEmpty || slot.active)
        requestRedraw();
    return true;
}

void SamplerCoreRenderTree::releaseSource (Source*& source)
{
    // Render thread only: the slot table's sources are never released elsewhere, so one that
    // holds Ogre objects is always deleted where they live.
    auto* released = std::exchange (source, nullptr);
    if (released != nullptr && released->addReference (-1) <= 0)
        delete released;
}

void SamplerCoreRenderTree::stopAllSources()
{
    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        if (slot.current != nullptr && slot.current != slot.blank)
            slot.current->stop();
    }
}

std::string SamplerCoreRenderTree::blankTextureName() const
{
    const auto* blank = numSlots > 0 ? slots[0].blank : nullptr;
    const auto name = blank != nullptr ? blank->getTextureName() : std::string();
    return name.empty() ? blankTexture : name;
}

void SamplerCoreRenderTree::showBlank (int column)
{
    // Filtered as a clip is: a software renderer makes machine code for the mix for each set of
    // its inputs' texture states, and a blank read as a clip's picture lets the code made for
    // blank columns (the warm-up's, before anything plays) serve when clips play in them.
    mixerPlane->setInputTexture (blankTextureName(), column, Ogre::TFO_BILINEAR);
}

void SamplerCoreRenderTree::rebindSlot (int slotIndex, bool updatePreview, bool useBlank)
{
    if (mixerPlane == nullptr || ! isSlotIndex (slotIndex))
        return;
    const int column = SlotGrid::columnOfSlot (slotIndex);
    const auto* source = slots[(size_t) slotIndex].current;
    const auto textureName = source != nullptr ? source->getTextureName() : std::string();
    if (useBlank || textureName.empty())
        showBlank (column);
    else
    {
        const int filtering = source->getTextureFiltering();
        mixerPlane->setInputTexture (shownTextureOf (slotIndex, textureName, filtering), column, filtering);
        const auto scale = source->getTextureScale();
        mixerPlane->setInputScale (column, Ogre::Vector2 (scale.u, scale.v));
    }
    applyRoute (SlotGrid::groupOfSlot (slotIndex), true);
    if (updatePreview)
        bindPreviewInput();
}

std::string SamplerCoreRenderTree::shownTextureOf (int slotIndex, const std::string& sourceTexture, int filtering)
{
    auto* fx = slots[(size_t) slotIndex].fx.get();
    if (fx == nullptr)
        return sourceTexture;
    fx->setPicture (sourceTexture, filtering);
    const auto drawn = fx->getTextureName();
    return drawn.empty() ? sourceTexture : drawn; // until its first frame made the FX's texture
}

void SamplerCoreRenderTree::setSlotFx (int slotIndex, const juce::var& uri)
{
    if (! isSlotIndex (slotIndex))
        return;
    auto& slot = slots[(size_t) slotIndex];
    const auto file = uri.isString() ? FxPass::userShaderFileOf (uri.toString().toStdString()) : std::nullopt;
    if (! file.has_value())
        slot.fx.reset();
    else
    {
        if (slot.fx == nullptr)
            slot.fx = std::make_unique<SlotFx> ("SlotFx" + std::to_string (slotIndex));
        slot.fx->setFile (*file);
    }
    tellSlotFxFailure (slotIndex);
    if (slot.active)
        rebindSlot (slotIndex, true, isSlotEmpty (slotIndex) || isEmptySource (slot.current));
    requestRedraw();
}

void SamplerCoreRenderTree::renderSlotFx (int slotIndex)
{
    auto& fx = *slots[(size_t) slotIndex].fx;
    if (fx.reloadChangedFile())
        tellSlotFxFailure (slotIndex);
    fx.render();
    if (fx.takeTextureChanged())
        rebindSlot (slotIndex, true, isSlotEmpty (slotIndex) || isEmptySource (slots[(size_t) slotIndex].current));
}

void SamplerCoreRenderTree::tellSlotFxFailure (int slotIndex)
{
    auto& slot = slots[(size_t) slotIndex];
    const auto why = slot.fx != nullptr ? slot.fx->getFailure() : juce::String();
    // A slot whose FX never failed says nothing: an empty word would take away its shader's own.
    if (why.isEmpty() && ! slot.fxFailureTold)
        return;
    slot.fxFailureTold = why.isNotEmpty();
    if (core != nullptr)
        core->shaderFailed (slotIndex, why);
}

void SamplerCoreRenderTree::applyRoute (int group, bool force)
{
    const auto letter = std::string (1, SlotGrid::letterOf (group));
    if (outputs[0].camera == nullptr)
    {
        mixerPlane->setParameter ("alpha" + letter, 0.0f, true, true);
        return;
    }
    if (! force)
        return;
    bindPreviewInput();
    mixerPlane->setParameter ("route" + letter, (float) route, true, true);
    fxBox->restartFxOfTarget (group);
    mixerPlane->resetViewports();
    mixerPlane->updateViewportsForRatio();
}

void SamplerCoreRenderTree::bindPreviewInput()
{
    if (previewPlane == nullptr)
        return;
    const auto [width, height] = previewInputSize();
    previewPlane->createInputTexture (outputs[0].camera, 0, width, height, false);
}

std::pair<int, int> SamplerCoreRenderTree::previewInputSize() const
{
    // The recording and the shared picture read the preview's input at their own size: the
    // recording's while one runs or is prepared; while the picture is shared, the output window's
    // while it shows, else the size of an output without a window. Otherwise only the preview
    // shows it, and it is drawn at the size the preview shows it: drawn larger, the whole output
    // would be drawn again only to be scaled down.
    if (const auto recordingSize = recording->getBindSize(); recordingSize.first > 0 && recordingSize.second > 0)
        return recordingSize;
    if (isSharing())
    {
        auto* window = outputs[0].window;
        if (window != nullptr && isOutputOnScreen (0))
            return { (int) window->getWidth(), (int) window->getHeight() };
        return { offscreenWidth.load(), offscreenHeight.load() };
    }
    auto* shownIn = previewPlane->getViewport();
    const int width = shownIn != nullptr ? shownIn->getActualWidth() : 0, height = shownIn != nullptr ? shownIn->getActualHeight() : 0;
    if (width < 1 || height < 1)
        return { offscreenWidth.load(), offscreenHeight.load() };
    return { width, height };
}

void SamplerCoreRenderTree::updatePreviewInput()
{
    bindPreviewInput(); // nothing when its size stays
    const auto name = previewPlane != nullptr ? previewPlane->getInputTextureName (0) : std::string();
    const auto texture = name.empty() ? Ogre::TexturePtr() : Ogre::TextureManager::getSingleton().getByName (name, "General");
    // Nothing is drawn for a preview that is not shown, unless the recording or the sharing reads it.
    if (texture != nullptr)
        texture->getBuffer()->getRenderTarget()->setActive (isOutputOnScreen (1) || recording->isRecording() || isSharing());
}

bool SamplerCoreRenderTree::columnHasActiveSource (int column) const
{
    return firstActiveSourceSlot (column) != -1;
}

int SamplerCoreRenderTree::firstActiveSourceSlot (int column) const
{
    for (int row = 0; row < SlotGrid::rowsPerColumn; ++row)
    {
        const int slot = SlotGrid::slotOf (column, row);
        if (! isSlotIndex (slot))
            break;
        const auto& entry = slots[(size_t) slot];
        if (entry.active && entry.current != nullptr && ! isEmptySource (entry.current))
            return slot;
    }
    return -1;
}

} // namespace video
