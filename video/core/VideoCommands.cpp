/*
 * Binds numbered controls to member setters and getters, so that one setter call can update the
 * stored atomic, the renderer through the host, the control centre and, for some values, a
 * setting. Numbers arriving from the controls are checked or wrapped before they are stored, and
 * the FX setters also drop repeats. The chosen transition is not stored here: its getter asks the
 * host. Text states share one map behind a mutex. Settings are written but not read back, so saved
 * values have to come in through the setters. The host is held by reference and must outlive the
 * object.
 */
#include "video/core/VideoCommands.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/MethodControls.h"
#include "services/google_analytics/TrackerBase.h"
#include "services/notices/UserNotices.h"
#include "services/settings/SettingsManager.h"
#include "video/core/RenderCommands.h"

#include <cmath>
#include <limits>

namespace marlowfen_engine_video
{

namespace video_commands
{
/** Per picture command (volume, hue, contrast, brightness, saturation): its render command and
    setting (none for the volume, which is not saved). */
struct PictureCommand
{
    int renderCommand;
    const char* setting;
};

// Indexed by command minus masterVolumeCommand, so the rows must keep the order of the enum and of
// pictureValues: masterContrastCommand is 10 and masterVolumeCommand 8, which picks row 2. A row
// out of place would send a value to another picture control's render command and setting.
const PictureCommand pictureCommands[] = {
    { video::RenderCommands::SetAlpha, nullptr },
    { video::RenderCommands::SetHue, "Video output hue" },
    { video::RenderCommands::SetContrast, "Video output contrast" },
    { video::RenderCommands::SetBrightness, "Video output brightness" },
    { video::RenderCommands::SetSaturation, "Video output saturation" },
};

// Read as pairs, corner i starts at (0,0), (1,0), (1,1), (0,1), once round the unit square.
// Setters, render commands and the saved text count the corners in this same order.
constexpr double startingCornerX[] = { 0.0, 1.0, 1.0, 0.0 }, startingCornerY[] = { 0.0, 0.0, 1.0, 1.0 };
} // namespace video_commands

// Every array is filled before the commands are registered, because the getters become reachable
// through the control centre from then on. The starting values are neither posted to the host nor
// written to the settings.
VideoCommands::VideoCommands (Host& commandHost, settings::SettingsManager* settingsManager, bool screenSharingFeature,
                              google_analytics::TrackerBase* usageTracker)
    : host (commandHost), settings (settingsManager), tracker (usageTracker)
{
    // Before C++20 a default-constructed std::atomic holds no defined value, so each array element
    // needs an explicit store before its first load.
    pictureValues[0].store (1.0);
    for (size_t i = 1; i < pictureValues.size(); ++i)
        pictureValues[i].store (0.5);
    for (size_t i = 0; i < 4; ++i)
    {
        cornerX[i].store (video_commands::startingCornerX[i]);
        cornerY[i].store (video_commands::startingCornerY[i]);
    }
    for (auto& value : fxParameters)
        value.store (0.5);
    registerCommands (screenSharingFeature);
}

VideoCommands::~VideoCommands() = default;

// The command number given to each control is the index that publishState later puts in the
// address, so a control and its published changes belong together only while the two agree. Output
// controls bind a getter alone, the trigger a method alone, and the others a setter and getter
// pair.
void VideoCommands::registerCommands (bool screenSharingFeature)
{
    using namespace control;
    using Self = VideoCommands;
    setFamily (FamilyIndex (family), DeviceIndex (device), "Video");
    const auto add = [this] (Control* c, int command, const char* id, const char* name, int io, bool hidden = false) {
        addControl (core::Owned<Control> (c), ControlIndex ((std::uint32_t) command), id, name, io, hidden);
    };
    add (new LogicMethodOutputControl<Self> (this, &Self::isEngineStarting), engineStarting, "VideoEngineStarting",
         "Video Engine Starting", ioOut, true);
    add (new LogicMethodOutputControl<Self> (this, &Self::isEngineStarted), engineStarted, "VideoEngineStarted",
         "Video Engine Started", ioOut, true);
    add (new LogicMethodValueControl<Self> (this, &Self::setConnectExternalDisplay, &Self::isExternalDisplayConnected),
         connectExternalDisplayCommand, "ConnectExternalDisplay", "ConnectExternalDisplay", ioInOut, true);
    // With the feature off no control carries this command number, though setScreenSharing can
    // still be called directly.
    if (screenSharingFeature)
        add (new LogicMethodValueControl<Self> (this, &Self::setScreenSharing, &Self::isScreenSharing),
             screenSharingCommand, "ScreenSharing", "ScreenSharing", ioInOut);
    // Has no state of its own: the result of a toggle is published under
    // connectExternalDisplayCommand.
    add (new TriggerMethodInputControl<Self> (this, &Self::toggleExternalDisplay), toggleExternalDisplayCommand,
         "ToggleExternalDisplay", "ToggleExternalDisplay", ioIn);
    add (new IntegerMethodValueControl<Self> (this, &Self::setTransitionType, &Self::getTransitionType),
         transitionTypeCommand, "TransitionType", "Video Transition Type", ioInOut);
    add (new StringMethodOutputControl<Self> (this, &Self::getRecordWarningMessage), recordWarningMessageCommand,
         "RecordWarningMessage", "Record Warning Message", ioOut);
    add (new RealMethodOutputControl<Self> (this, &Self::getRecordMuxProgress), recordMuxProgressCommand,
         "RecordMuxProgress", "Record Mux Progress", ioOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setMasterVolume, &Self::getMasterVolume), masterVolumeCommand,
         "MasterVolume", "Master Volume", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setMasterHue, &Self::getMasterHue), masterHueCommand,
         "MasterHue", "Master Hue", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setMasterContrast, &Self::getMasterContrast),
         masterContrastCommand, "MasterContrast", "Master Contrast", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setMasterBrightness, &Self::getMasterBrightness),
         masterBrightnessCommand, "MasterBrightness", "MasterBrightness", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setMasterSaturation, &Self::getMasterSaturation),
         masterSaturationCommand, "MasterSaturation", "Master Saturation", ioInOut);
    // The literals 13 to 20 must equal perspectiveX0Command + 2 * corner + (y ? 1 : 0), the number
    // setPerspective publishes under. Corner 0's X gives 13 and corner 3's Y gives 13 + 6 + 1 =
    // 20.
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<0, false>, &Self::getCorner<0, false>), 13,
         "MasterPerspectiveX0", "MasterPerspectiveX0", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<0, true>, &Self::getCorner<0, true>), 14,
         "MasterPerspectiveY0", "MasterPerspectiveY0", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<1, false>, &Self::getCorner<1, false>), 15,
         "MasterPerspectiveX1", "MasterPerspectiveX1", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<1, true>, &Self::getCorner<1, true>), 16,
         "MasterPerspectiveY1", "MasterPerspectiveY1", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<2, false>, &Self::getCorner<2, false>), 17,
         "MasterPerspectiveX2", "MasterPerspectiveX2", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<2, true>, &Self::getCorner<2, true>), 18,
         "MasterPerspectiveY2", "MasterPerspectiveY2", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<3, false>, &Self::getCorner<3, false>), 19,
         "MasterPerspectiveX3", "MasterPerspectiveX3", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setCorner<3, true>, &Self::getCorner<3, true>), 20,
         "MasterPerspectiveY3", "MasterPerspectiveY3", ioInOut);
    add (new IntegerMethodValueControl<Self> (this, &Self::setVideoFxIndex, &Self::getVideoFxIndex), videoFxIndexCommand,
         "VideoFxIndex", "Video Fx Index", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setVideoFxOn, &Self::isVideoFxOn), videoFxOnOffCommand,
         "VideoFxOnOff", "VideoFxOnOff", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setVideoFxLocked, &Self::isVideoFxLocked), videoFxOnLockCommand,
         "VideoFxOnLock", "VideoFxOnLock", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setVideoFxParamX, &Self::getVideoFxParamX), videoFxParamXCommand,
         "VideoFxParamX", "VideoFxParamX", ioInOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setVideoFxParamY, &Self::getVideoFxParamY), videoFxParamYCommand,
         "VideoFxParamY", "VideoFxParamY", ioInOut);
    // Comes last, so the centre receives the object with all its controls in place. Without a
    // centre the setters still work when called directly.
    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);
}

// With no control centre the value is simply not announced; state already stored stays available
// through the getters.
void VideoCommands::publishState (int command, const control::ControlValue& value)
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->postControlState (control::ControlState (
            control::ControlAddress (control::FamilyIndex (family), control::DeviceIndex (device),
                                     control::ControlIndex ((std::uint32_t) command)),
            value));
}

void VideoCommands::publishText (int command, const juce::String& text)
{
    {
        const std::lock_guard<std::mutex> guard (textLock);
        auto& stored = stringStates[command];
        // The map creates an entry empty on first use, so an empty stored text must not count as a
        // match, or a first empty text would be lost. Empty text is therefore published each time,
        // even when repeated.
        if (stored.isNotEmpty() && stored == text)
            return;
        stored = text;
    }
    // Published after the lock is released: std::mutex is not recursive, so a receiver reading the
    // text back through getRecordWarningMessage on this thread would otherwise deadlock.
    publishState (command, control::ControlValue::string (text));
}

juce::String VideoCommands::getRecordWarningMessage()
{
    // Needed even for reading, because operator[] inserts an empty string when nothing has been
    // published under the command yet.
    const std::lock_guard<std::mutex> guard (textLock);
    return stringStates[recordWarningMessageCommand];
}

void VideoCommands::setRecordMuxProgress (double progress)
{
    // Stored before publishing, so a receiver that calls the getter in response does not see the
    // previous progress.
    muxProgress.store (progress);
    publishState (recordMuxProgressCommand, control::ControlValue::real (progress));
}

// A bool keeps its type and anything else is saved as a double, so an int passed here would come
// out as a double too.
void VideoCommands::writeSetting (const char* key, const juce::var& value)
{
    if (settings == nullptr)
        return;
    if (value.isBool())
        settings->setValueByKey (key, settings::PropertyValue ((bool) value));
    else
        settings->setValueByKey (key, settings::PropertyValue ((double) value));
}

void VideoCommands::track (const juce::String& action, const juce::String& label)
{
    (tracker != nullptr ? *tracker : google_analytics::TrackerBase::getInstance()).trackEvent ("SCREEN", action, label, 0, true);
}

// ---- engine state and external display ----------------------------------------------------------

bool VideoCommands::isEngineStarting()
{
    // True from the layout being ready until the renderer is, at which point isEngineStarted takes
    // over. While neither is ready both are false.
    return host.isLayoutReady() && ! host.isRendererReady();
}

bool VideoCommands::isEngineStarted()
{
    return host.isRendererReady();
}

void VideoCommands::engineStateChanged()
{
    publishState (engineStarting, control::ControlValue::logic (isEngineStarting()));
    publishState (engineStarted, control::ControlValue::logic (isEngineStarted()));
    // The external display depends on the layout as well, so a choice made before the layout was
    // loaded takes effect here.
    applyExternalDisplay();
}

bool VideoCommands::isExternalDisplayConnected()
{
    // The flag holds the choice and the layout decides whether it counts: without a layout this
    // reads false, yet the flag is not lost.
    return connectExternalDisplay.load() && host.isLayoutReady();
}

void VideoCommands::setConnectExternalDisplay (bool on)
{
    connectExternalDisplay.store (on);
    // Written here too because applyExternalDisplay leaves the setting alone until the layout is
    // ready; an early choice would otherwise not be saved yet.
    writeSetting ("videoOutputIsFullscreen", on);
    applyExternalDisplay();
}

void VideoCommands::toggleExternalDisplay()
{
    // Flips the stored choice, not the reported state, which is also false when only the layout is
    // missing.
    connectExternalDisplay.store (! connectExternalDisplay.load());
    applyExternalDisplay();
}

// Brings the published state, the setting and the host in line with the stored choice. Once the
// layout is ready the setting is overwritten with that choice, which starts as false, so a saved
// value has to reach setConnectExternalDisplay before the first call with a loaded layout.
void VideoCommands::applyExternalDisplay()
{
    const bool shown = isExternalDisplayConnected();
    publishState (connectExternalDisplayCommand, control::ControlValue::logic (shown));
    // Without the skin's output nothing can show: the performer's choice is kept for it.
    if (host.isLayoutReady())
        writeSetting ("videoOutputIsFullscreen", shown);
    // Must follow the publishing above, since the host is told that the state is already out.
    host.externalDisplayApplied (shown);
    if (shown)
        track ("Use Full-Screen", {});
}

// ---- transition -----------------------------------------------------------------------------------

int VideoCommands::wrapChoice (int choice, int count)
{
    // A C++ remainder keeps the sign of the dividend, so this lands in 1..count: with count 5, 0
    // gives 5, -1 gives 4, -5 gives 5 and -6 gives 4.
    if (choice <= 0)
        choice = count + choice % count;
    // With count 5, 7 gives 2, while 10 gives 0 and is turned into 5 by the return.
    if (choice > count)
        choice = choice % count;
    return choice == 0 ? count : choice; // a multiple of the count above it is the last
}

void VideoCommands::setTransitionType (int type)
{
    // An empty list has to stop here, because wrapChoice takes a remainder by count and a zero
    // would be undefined behaviour.
    const int count = host.getNumTransitions();
    if (count <= 0)
        return;
    // Controls count from 1 and the renderer from 0: with 4 transitions, choice 5 wraps to 1,
    // posts index 0 and publishes 1.
    const int chosen = wrapChoice (type, count);
    host.postRenderCommand (-1, video::RenderCommands::SetMixerShader, chosen - 1);
    publishState (transitionTypeCommand, control::ControlValue::integer (chosen));
}

int VideoCommands::getTransitionType()
{
    // A negative index stays -1; adding 1 to it would give 0, which is not a valid choice either
    // but would hide the host's "none".
    const int selected = host.getSelectedTransition();
    return selected < 0 ? -1 : selected + 1;
}

// ---- picture ----------------------------------------------------------------------------------------

void VideoCommands::setPictureValue (int command, double value)
{
    // Stops NaN and infinity before they reach the stored value, the renderer or the setting.
    // Finite values are not clamped, and a repeated one is posted and published again.
    if (! std::isfinite (value))
        return;
    // Valid only for the five commands from masterVolumeCommand to masterSaturationCommand, 8..12,
    // which map to 0..4. The array access is unchecked, so any other command would read and write
    // outside it.
    const auto index = (size_t) (command - masterVolumeCommand);
    pictureValues[index].store (value);
    host.postRenderCommand (-1, video_commands::pictureCommands[index].renderCommand, value);
    publishState (command, control::ControlValue::normal (value));
    if (const char* key = video_commands::pictureCommands[index].setting)
        writeSetting (key, value);
}

double VideoCommands::pictureValue (int command) const
{
    return pictureValues[(size_t) (command - masterVolumeCommand)].load();
}

void VideoCommands::setPerspective (int corner, bool y, double value, bool save)
{
    if (corner < 0 || corner > 3 || ! std::isfinite (value))
        return;
    (y ? cornerY : cornerX)[(size_t) corner].store (value);
    // Relies on the four X render commands being consecutive in corner order, and the four Y ones
    // likewise: corner 2 posts the base command plus 2.
    host.postRenderCommand (-1, (y ? video::RenderCommands::SetPerspectiveY : video::RenderCommands::SetPerspectiveX) + corner,
                            value);
    publishState (perspectiveX0Command + 2 * corner + (y ? 1 : 0), control::ControlValue::normal (value));
    if (save)
        savePerspective();
}

void VideoCommands::savePerspective()
{
    if (settings == nullptr)
        return;
    // The corners share one setting, so moving a single coordinate writes all eight again with
    // their current values.
    juce::StringArray corners;
    for (size_t corner = 0; corner < 4; ++corner)
        corners.add (juce::String (cornerX[corner].load()) + "," + juce::String (cornerY[corner].load()));
    // The dashes and the trailing space belong to the key; with either changed, a value saved
    // earlier would not be found.
    settings->setValueByKey ("---Video Perspective--- ", settings::PropertyValue (corners.joinIntoString (";")));
}

double VideoCommands::getPerspective (int corner, bool y) const
{
    return corner >= 0 && corner <= 3 ? (y ? cornerY : cornerX)[(size_t) corner].load() : 0.0;
}

// ---- video FX ---------------------------------------------------------------------------------------

void VideoCommands::setVideoFxIndex (int index)
{
    const int count = host.getNumFx();
    if (count <= 0) // no list attached, or an empty one: nothing to choose from
        return;
    const int chosen = wrapChoice (index, count);
    // videoFxIndex starts at 0, which wrapChoice never returns for a positive count, so the first
    // choice gets through even when it is item 1.
    if (chosen == videoFxIndex.load())
        return;
    videoFxIndex.store (chosen);
    if (! host.hasRenderer())
        return;
    host.postRenderCommand (0, video::RenderCommands::SelectFxItem, chosen - 1);
    publishState (videoFxIndexCommand, control::ControlValue::integer (chosen));
}

void VideoCommands::setVideoFxOn (bool on)
{
    // The lock wins over the request: while locked, a call with false still yields true, matches
    // the current state and ends without posting anything.
    const bool wanted = videoFxLocked.load() || on;
    if (wanted == videoFxOn.load())
        return;
    videoFxOn.store (wanted);
    host.postRenderCommand (0, video::RenderCommands::SetFxActive, wanted);
    publishState (videoFxOnOffCommand, control::ControlValue::logic (wanted));
}

void VideoCommands::setVideoFxLocked (bool on)
{
    if (on == videoFxLocked.load())
        return;
    // The lock must change before setVideoFxOn reads it. On unlocking, false || false turns the FX
    // off; with the old lock still set, the request would be overruled and the FX would stay on.
    videoFxLocked.store (on);
    setVideoFxOn (on);
    publishState (videoFxOnLockCommand, control::ControlValue::logic (on));
}

void VideoCommands::setFxParameter (int command, double value)
{
    auto& field = fxParameters[command == videoFxParamXCommand ? 0 : 1];
    // Differences up to about 2.2e-16 count as a repeat. The finite test is needed separately,
    // because a comparison with NaN is false and would let it through.
    if (! std::isfinite (value) || std::abs (value - field.load()) <= std::numeric_limits<double>::epsilon())
        return;
    field.store (value);
    host.postRenderCommand (0, command == videoFxParamXCommand ? video::RenderCommands::SetFxParamX
                                                                : video::RenderCommands::SetFxParamY,
                            value);
    publishState (command, control::ControlValue::normal (value));
}

// ---- output sharing ---------------------------------------------------------------------------------

void VideoCommands::setScreenSharing (bool on)
{
    // Sharing is reported on only where frames really leave: never without a sender.
    if (on && ! host.hasOutputSharingSender())
    {
        // Published although nothing was switched on, so that a control already showing "on" is
        // set back. Only a request for on ends here; switching off needs no sender.
        publishState (screenSharingCommand, control::ControlValue::logic (false));
        writeSetting ("Spout output", false);
        notices::UserNotices::getInstance().post ({ juce::translate ("Output sharing"),
                                                    juce::translate ("The video output cannot be shared: no sharing sender is attached to the renderer.") });
        return;
    }
    // Keeps a repeated request from starting the sharing again or being tracked as another use.
    if (on == screenSharing.load())
        return;
    host.postRenderCommand (-1, on ? video::RenderCommands::StartOutputSharing : video::RenderCommands::StopOutputSharing);
    publishState (screenSharingCommand, control::ControlValue::logic (on));
    screenSharing.store (on);
    writeSetting ("Spout output", on);
    if (on)
        track ("Use Screen Sharing", "spout");
}

} // namespace marlowfen_engine_video
