#include "video/core/Video.h"

#include "engine/session/Session.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/render/SamplerCoreRenderTree.h"

namespace marlowfen_engine_video
{

namespace video_controller
{
std::atomic<int> liveCount { 0 };
constexpr int gridSize = 8;
} // namespace video_controller

Video::Video (marlowfen_engine::Session& s, const juce::File& renderLogFile, const juce::Array<void*>& handles)
    : session (s)
{
    video_controller::liveCount.fetch_add (1);
    auto owned = std::make_unique<video::SamplerCoreRenderTree> (numSlots, nullptr);
    tree = owned.get();
    tree->setOutputWindowHandles (handles);
    core = std::make_unique<video::Core> (numSlots, std::move (owned), renderLogFile);
    tree->setCore (core.get());
    core->setSyncClock (this);
    core->addListener (this);
    forEachGridPad ([this] (marlowfen_engine::Pad& pad) { pad.addListener (this); });
    session.addSessionListener (this);
}

Video::~Video()
{
    session.removeSessionListener (this);
    forEachGridPad ([this] (marlowfen_engine::Pad& pad) { pad.removeListener (this); });
    core.reset(); // stops the render thread before the clock it asks goes
    video_controller::liveCount.fetch_sub (1);
}

int Video::getLiveCount() noexcept
{
    return video_controller::liveCount.load();
}

void Video::forEachGridPad (const std::function<void (marlowfen_engine::Pad&)>& call) const
{
    for (int column = 0; column < video_controller::gridSize; ++column)
        for (int row = 0; row < video_controller::gridSize; ++row)
            if (auto* pad = session.getPad (column, row))
                call (*pad);
}

int Video::slotOf (const marlowfen_engine::Pad* pad) const
{
    if (pad == nullptr)
        return -1;
    const int column = pad->getColumn(), row = pad->getRow();
    if (! juce::isPositiveAndBelow (column, video_controller::gridSize) || ! juce::isPositiveAndBelow (row, video_controller::gridSize)
        || session.getPad (column, row) != pad)
        return -1;
    return column * video_controller::gridSize + row;
}

void Video::start()
{
    core->start();
}

void Video::stop()
{
    core->stop();
    slotMedia.clear(); // the sources went with the render thread
}

bool Video::isReady() const
{
    return core->isReady();
}

video::PreviewImage& Video::getPreviewImage() const
{
    return tree->getPreviewImage();
}

void Video::loadMediaOf (marlowfen_engine::Pad& pad, int slot)
{
    const auto& path = pad.getMediaPath();
    auto known = slotMedia.find (slot);
    if (known != slotMedia.end() && known->second == path)
        return;
    slotMedia[slot] = path;
    core->loadSlot (slot, path, this, false, false);
}

void Video::mediaChanged (marlowfen_engine::Pad* pad)
{
    if (const int slot = slotOf (pad); slot != -1)
        loadMediaOf (*pad, slot);
}

void Video::padChanged (marlowfen_engine::Pad* pad, int, int)
{
    mediaChanged (pad);
}

void Video::playStateChanged (marlowfen_engine::Pad* pad, bool playing)
{
    const int slot = slotOf (pad);
    if (slot == -1)
        return;
    loadMediaOf (*pad, slot); // a pad may play media it was given without a notice
    core->post (video::ControlMessage (slot % video_controller::gridSize, video::RenderCommands::SetSlotActive + slot / video_controller::gridSize,
                                       playing));
}

void Video::progressChanged (marlowfen_engine::Pad* pad, double progress)
{
    if (const int slot = slotOf (pad); slot != -1)
        positions[(size_t) slot].store (progress);
}

double Video::getPadPosition (int slot)
{
    return juce::isPositiveAndBelow (slot, numSlots) ? positions[(size_t) slot].load() : 0.0;
}

double Video::getPadPlayTime (int)
{
    return 0.0;
}

void Video::gridSizeChanged (int columns, int rows)
{
    core->post (video::ControlMessage (-1, video::RenderCommands::SetInputGrid, columns, rows));
}

void Video::coreReady()
{
    gridSizeChanged (session.getGridSize(), session.getGridSize());
    // Loads remembered before the start ran with it; play states are announced again.
    forEachGridPad ([this] (marlowfen_engine::Pad& pad) {
        if (pad.isPlaying())
            playStateChanged (&pad, true);
    });
}

void Video::coreError (const juce::String& text)
{
    DBG ("video: " << text);
}

} // namespace marlowfen_engine_video
