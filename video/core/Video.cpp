#include "video/core/Video.h"

#include "engine/session/Session.h"
#include "maquillage/layout/LayoutManager.h"
#include "samples/SamplePad.h"
#include "samples/SampleTrack.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/RenderCommands.h"
#include "video/core/SamplerDataSourceRegistrar.h"
#include "video/core/SharedMemoryFrameSender.h"
#include "video/core/VideoImagePickerComponent.h"
#include "video/core/VideoRecording.h"
#include "video/render/SamplerCoreRenderTree.h"
#include "services/notices/UserNotices.h"

#include <cmath>
#include <optional>

namespace marlowfen_engine_video
{

namespace video_controller
{
std::atomic<int> liveCount { 0 };
constexpr int gridSize = 8;

/** The recorder makes the picture alone and adds the take's sound to it: the take must be a WAV. */
constexpr int forcedAudioFormatIndex = 0;

constexpr const char* defaultPerspective = "0,0;1,0;1,1;0,1";

/** A corner's coordinate as the perspective editor writes it, narrowed to float; none for a text
    that is not wholly a finite number, so that a hand-edited corner is not taken as 0. */
std::optional<double> parseCoordinate (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;
    const auto value = (double) (float) trimmed.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}
} // namespace video_controller

Video::Video (marlowfen_engine::Session& s, const juce::File& renderLogFile, const juce::Array<void*>& handles,
              const VideoServices& services)
    : session (s), settingsManager (services.settings), followsSkin (services.followsSkin)
{
    video_controller::liveCount.fetch_add (1);
    auto owned = std::make_unique<video::SamplerCoreRenderTree> (numSlots, nullptr);
    tree = owned.get();
    tree->setOutputWindowHandles (handles);
    if (services.screenSharing)
        tree->setOutputSharing (std::make_unique<video::SharedMemoryFrameSender> (services.outputSharingName));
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
    titler = std::make_unique<TitlerCommands> ([this] (int id, const juce::var& argument) { post (-1, id, argument); });
    session.getDeviceMapper().addControllable (titler.get(), TitlerCommands::family, TitlerCommands::device);
    titlerFonts = std::make_unique<TitlerFontList> (*titler);
    dataSources->onFxChosen = [this] (int item) { commands->setVideoFxIndex (item + 1); };
    recording = std::make_unique<VideoRecording> (*core, tree->getRecording(), session, *commands);
    session.setVideoTake (recording.get());
    attach (true);
    // The muxer keeps no WAV beside the film, and OpenGL is the only renderer here.
    core->settingChanged ("VideoRecordingKeepAudio", "0");
    core->settingChanged ("RenderSystem", "OpenGL Rendering Subsystem");
    if (settingsManager != nullptr)
    {
        settingsManager->addListener (this);
        settingsManager->visitSettings (*this);
    }
    if (followsSkin)
        maquillage::LayoutManager::getInstance().addListener (this);
}

Video::~Video()
{
    stopTimer (openOutputsTimer);
    stopTimer (readyTimer);
    stopTimer (monitorsTimer);
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->removeListener (this);
    if (settingsManager != nullptr)
        settingsManager->removeListener (this);
    attach (false);
    // A take still running ends while the renderer draws, so that its film gets the whole sound.
    if (recording->isRecordingPicture())
        if (auto* recorder = session.getRecorderControllable())
            recorder->stopIfRecording();
    session.setVideoTake (nullptr);
    session.getDeviceMapper().removeControllable (VideoCommands::family, VideoCommands::device);
    session.getDeviceMapper().removeControllable (TitlerCommands::family, TitlerCommands::device);
    core->stop(); // the render thread reads the lists and asks the clock: it ends first
    detachOutputs();
    dataSources->onFxChosen = nullptr;
    dataSources.reset();
    core.reset(); // its video recorders finish their films first
    recording->handleReports();
    recording.reset();
    commands.reset();
    titlerFonts.reset();
    titler.reset();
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
    // The sharing switch turned while the renderer was stopped (by the saved setting, say) was
    // posted to a closed queue: the renderer is told again where it stands.
    if (tree->hasOutputSharing())
        post (-1, commands->isScreenSharing() ? video::RenderCommands::StartOutputSharing : video::RenderCommands::StopOutputSharing);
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

int Video::getNumDroppedFrames() const
{
    return core->getNumDroppedFrames();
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
    post (slot, SetSlotFx, pad->getVideoFx());
}

void Video::generatorStateChanged (marlowfen_engine::Pad* pad)
{
    const int slot = slotOf (pad);
    auto* row = slot != -1 ? pad->getPadRow() : nullptr;
    // The row parses its state afresh each time: the parsed object lives as long as this copy.
    const auto state = row != nullptr ? row->getGeneratorState() : juce::var();
    auto* object = state.getDynamicObject();
    if (object == nullptr)
        return;
    for (const auto& property : object->getProperties())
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
    recording->rendererStarted();
    // The FX as chosen, switched and set before the renderer ran: those commands went with the
    // queue it had then, and an FX whose parameters never arrive shows at no strength.
    if (const int item = dataSources->getFx().getFirstSelectedIndex(); item >= 0)
        post (0, video::RenderCommands::SelectFxItem, item);
    post (0, video::RenderCommands::SetFxParamX, commands->getVideoFxParamX());
    post (0, video::RenderCommands::SetFxParamY, commands->getVideoFxParamY());
    post (0, video::RenderCommands::SetFxActive, commands->isVideoFxOn());
    restoreOutputWindows();
    commands->engineStateChanged();
    gridSizeChanged (session.getGridSize(), session.getGridSize());
    // Loads remembered before the start ran with it; play states are announced again.
    forEachGridPad ([this] (marlowfen_engine::Pad& pad) {
        if (pad.isPlaying())
            playStateChanged (&pad, true);
    });
}

// ---- settings -----------------------------------------------------------------------------------

int Video::recordingModeFor (int choice) noexcept
{
    return choice >= 1 && choice <= 5 ? choice - 1 : -1;
}

int Video::generatorResolutionModeFor (int choice) noexcept
{
    return choice >= 0 && choice <= 6 ? choice : 3;
}

bool Video::canRecordVideo() const
{
    auto* value = settingsManager != nullptr ? settingsManager->getValueByKey ("Record video output") : nullptr;
    return value != nullptr && recordingModeFor (value->getInt()) >= 0;
}

void Video::settingChanged (settings::SettingsManager* manager, int id)
{
    auto* setting = manager->getSetting (id);
    if (setting == nullptr)
        return;
    const auto& key = setting->getKey();
    const auto value = manager->copyValue (id);
    if (key == "Video output ratio mode")
        core->settingChanged ("RatioMode", juce::String (value.isSet() ? value.getInt() : 1));
    else if (key == "Record video output")
        recordVideoOutputChanged (value.getInt());
    else if (key == "Generator resolution")
        core->settingChanged ("VideoGeneratorResolutionMode", juce::String (generatorResolutionModeFor (value.getInt())));
    else if (key == "videoOutputIsFullscreen")
        commands->setConnectExternalDisplay (value.getBool());
    else if (key == "Spout output")
        commands->setScreenSharing (value.getBool());
    else if (key == "---Video Perspective--- ")
        perspectiveChanged (value.toString());
    else if (key == "Video output hue")
        commands->setMasterHue (value.getDouble());
    else if (key == "Video output contrast")
        commands->setMasterContrast (value.getDouble());
    else if (key == "Video output brightness")
        commands->setMasterBrightness (value.getDouble());
    else if (key == "Video output saturation")
        commands->setMasterSaturation (value.getDouble());
}

void Video::recordVideoOutputChanged (int choice)
{
    // While the picture is recorded the take's format is the one the film's sound is made from;
    // the user's choice comes back when the picture is no longer recorded.
    const int mode = recordingModeFor (choice);
    auto* userMayChoose = settingsManager->getValueByKey ("recAudioFormatIsEnabledToUser");
    if (videoRecordingMode == -1 && mode != -1 && userMayChoose != nullptr && userMayChoose->getBool())
    {
        settingsManager->setValueByKey ("recAudioFormatIsForcedTo", settings::PropertyValue (video_controller::forcedAudioFormatIndex));
        settingsManager->setValueByKey ("recAudioFormatIsEnabledToUser", settings::PropertyValue (false));
    }
    else if (videoRecordingMode != -1 && mode == -1)
        settingsManager->setValueByKey ("recAudioFormatIsEnabledToUser", settings::PropertyValue (true));
    videoRecordingMode = mode;
    core->settingChanged ("VideoRecordingMode", juce::String (mode));
    recording->setMode (mode);
}

void Video::perspectiveChanged (const juce::String& text)
{
    // A text that does not name four corners is left alone as a whole; a corner that is not a
    // pair of numbers keeps its place while the others move.
    juce::StringArray corners;
    corners.addTokens (text.isEmpty() ? juce::String (video_controller::defaultPerspective) : text, ";", "\"");
    if (corners.size() != 4)
        return;
    for (int corner = 0; corner < 4; ++corner)
    {
        juce::StringArray numbers;
        numbers.addTokens (corners[corner], ",", "\"");
        if (numbers.size() != 2)
            continue;
        const auto x = video_controller::parseCoordinate (numbers[0]), y = video_controller::parseCoordinate (numbers[1]);
        if (! x.has_value() || ! y.has_value())
            continue;
        commands->setPerspective (corner, false, *x, false);
        commands->setPerspective (corner, true, *y, false);
    }
}

void Video::coreError (const juce::String& text)
{
    // A renderer that failed leaves the preview and output black: the performer is told why.
    notices::UserNotices::getInstance().post ({ juce::translate ("Video output"), text });
}

// ---- output sharing ---------------------------------------------------------------------------------

bool Video::hasOutputSharingSender() const
{
    return tree->hasOutputSharing();
}

void Video::coreStatus (const juce::String& text)
{
    if (text.isNotEmpty())
        notices::UserNotices::getInstance().post ({ juce::translate ("Warning: Output sharing performance"), text });
}

void Video::outputSharingFailed (const juce::String& text)
{
    // The switch goes off with the sharing, so that turning it on again tries afresh.
    notices::UserNotices::getInstance().post ({ juce::translate ("Error: Output sharing failled"), text });
    commands->setScreenSharing (false);
}

} // namespace marlowfen_engine_video
