#include "video/core/Video.h"

#include "engine/session/Session.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/core/VideoImagePickerComponent.h"
#include "video/render/SamplerCoreRenderTree.h"

namespace marlowfen_engine_video
{

namespace video_controller
{
std::atomic<int> liveCount { 0 };
constexpr int gridSize = 8;
} // namespace video_controller

Video::Video (marlowfen_engine::Session& s, const juce::File& renderLogFile, const juce::Array<void*>& handles,
              const VideoServices& services)
    : session (s)
{
    video_controller::liveCount.fetch_add (1);
    auto owned = std::make_unique<video::SamplerCoreRenderTree> (numSlots, nullptr);
    tree = owned.get();
    tree->setOutputWindowHandles (handles);
    core = std::make_unique<video::Core> (numSlots, std::move (owned), renderLogFile);
    tree->setCore (core.get());
    dataSources = std::make_unique<video::SamplerDataSourceRegistrar> (*core, services.userFxFolder);
    tree->setDataSources (dataSources.get());
    sync = std::make_unique<SessionSync> (session, video_controller::gridSize);
    core->setSyncClock (sync.get());
    core->setSyncAudio (sync.get());
    core->setSyncISF (sync.get());
    core->addListener (this);
    video::VideoImagePickerComponent::registerWithSkin();
    commands = std::make_unique<VideoCommands> (*this, services.settings, services.screenSharing, services.tracker);
    session.getDeviceMapper().addControllable (commands.get(), VideoCommands::family, VideoCommands::device);
    attach (true);
}

Video::~Video()
{
    attach (false);
    session.getDeviceMapper().removeControllable (VideoCommands::family, VideoCommands::device);
    core->stop(); // the render thread reads the lists and asks the clock: it ends first
    commands.reset();
    dataSources.reset();
    core.reset();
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

void Video::attach (bool shouldAttach)
{
    forEachGridPad ([this, shouldAttach] (marlowfen_engine::Pad& pad) {
        shouldAttach ? pad.addListener (this) : pad.removeListener (this);
    });
    forEachColumn ([this, shouldAttach] (marlowfen_engine::MixerChannel& channel) {
        shouldAttach ? channel.addListener (this) : channel.removeListener (this);
    });
    for (int i = 0; auto* fx = session.getFxSlot (i); ++i)
        shouldAttach ? fx->addListener (this) : fx->removeListener (this);
    if (auto* clock = session.getBeatDeviceController())
        shouldAttach ? clock->addListener (this) : clock->removeListener (this);
    shouldAttach ? session.addSessionListener (this) : session.removeSessionListener (this);
}

void Video::forEachColumn (const std::function<void (marlowfen_engine::MixerChannel&)>& call) const
{
    for (int i = 0; i < session.getNumMixerChannels(); ++i)
        if (auto* channel = session.getMixerChannel (i))
            if (juce::isPositiveAndBelow (channel->getColumnIndex(), video_controller::gridSize))
                call (*channel);
}

void Video::post (int target, int id, const juce::var& a0, const juce::var& a1, const juce::var& a2, const juce::var& a3)
{
    core->post (video::ControlMessage (target, id, a0, a1, a2, a3));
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
    commands->engineStateChanged();
}

void Video::setLayoutReady (bool ready)
{
    layoutReady.store (ready);
    commands->engineStateChanged();
}

int Video::getNumTransitions() const
{
    return dataSources->getNumTransitions();
}

int Video::getSelectedTransition() const
{
    return dataSources->getSelectedTransitionIndex();
}

int Video::getNumFx() const
{
    return dataSources->getNumItems();
}

bool Video::isReady() const
{
    return core->isReady();
}

double Video::getAverageFps() const
{
    return isReady() && tree != nullptr ? (double) tree->getAverageFps() : 0.0;
}

video::PreviewImage& Video::getPreviewImage() const
{
    return tree->getPreviewImage();
}

void Video::loadMediaOf (marlowfen_engine::Pad& pad, int slot)
{
    // An absent entry counts as empty: a slot that never held media is not loaded with nothing.
    const auto& path = pad.getMediaPath();
    auto known = slotMedia.find (slot);
    if ((known == slotMedia.end() && path.isEmpty()) || (known != slotMedia.end() && known->second == path))
        return;
    slotMedia[slot] = path;
    core->loadSlot (slot, path, this, false, true);
}

void Video::mediaChanged (marlowfen_engine::Pad* pad)
{
    if (const int slot = slotOf (pad); slot != -1)
    {
        loadMediaOf (*pad, slot);
        videoSettingsChanged (pad);
        generatorStateChanged (pad);
    }
}

void Video::videoSettingsChanged (marlowfen_engine::Pad* pad)
{
    using namespace video::RenderCommands;
    const int slot = slotOf (pad);
    auto* track = slot != -1 ? pad->getMediaTrack() : nullptr;
    if (track == nullptr || ! pad->isPlaying())
        return;
    const int row = pad->getRow(), column = pad->getColumn();
    post (row, SetColumnColour + column, track->getVideoContrast(), track->getVideoBrightness(), track->getVideoSaturation(),
          track->getVideoHue());
    post (row, SetColumnChromaKey + column, 0, track->isVideoKeyEnabled() ? track->getVideoKeyColor() : 0,
          track->getVideoKeyParam1(), track->getVideoKeyParam2());
    post (row, SetColumnTransform + column, track->getVideoScale(), track->getVideoXPosition(), track->getVideoYPosition());
    post (row, SetSlotLooping + column, pad->getAudioSubstituteTrack() != nullptr);
}

void Video::generatorStateChanged (marlowfen_engine::Pad* pad)
{
    const int slot = slotOf (pad);
    auto* row = slot != -1 ? pad->getPadRow() : nullptr;
    auto* state = row != nullptr ? row->getGeneratorState().getDynamicObject() : nullptr;
    if (state == nullptr)
        return;
    for (const auto& property : state->getProperties())
        post (pad->getRow(), video::RenderCommands::SetSlotShaderInput + pad->getColumn(), property.name.toString(),
              property.value);
}

void Video::volumeChanged (marlowfen_engine::MixerChannel* channel, double volume)
{
    post (channel->getColumnIndex(), video::RenderCommands::SetAlpha, volume);
}

void Video::muteChanged (marlowfen_engine::MixerChannel* channel, bool mute)
{
    post (channel->getColumnIndex(), video::RenderCommands::SetColumnMuted, mute);
}

void Video::beatDeviceProgressChanged (marlowfen_engine::BeatDeviceController*, double beatPhase, double phase16)
{
    post (-1, video::RenderCommands::SetClockValues, beatPhase, phase16);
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
    post (pad->getRow(), video::RenderCommands::SetSlotActive + pad->getColumn(), playing);
    if (playing)
        videoSettingsChanged (pad);
}

void Video::gridSizeChanged (int columns, int rows)
{
    post (-1, video::RenderCommands::SetInputGrid, columns, rows);
}

void Video::coreReady()
{
    tree->applyOutputWindowState();
    commands->engineStateChanged();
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
