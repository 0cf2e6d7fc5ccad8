// The pad's command table: what skins, scripts, mappings and remote clients address on every pad.
#include "engine/session/Pad.h"

#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/session/Session.h"

namespace marlowfen_engine
{

namespace pad_commands
{

// Builds the set of controls through which a pad's settings, texts, triggers and play state are
// read and written. Plain settings come from a static table: each row gets its own PadSetting, a
// control of the row's kind is built on that PadSetting, and the pad registers it under the row's
// number. Commands that need a particular Pad method are bound straight to the pad after the table
// has been walked. Each PadSetting has to exist before its control, since the control is given its
// address. A row's visibility is settled once, during registration, and a hidden row is still
// registered.
enum Hidden { shown, hidden, videoOnly };

/** A command bound to one of the pad's plain settings, texts or triggers. */
struct SettingRow
{
    // Serves twice: it tells the PadSetting which setting it stands for, and it becomes the
    // ControlIndex of the control. The two therefore cannot drift apart, but a wrong number here
    // binds the identifier to another setting.
    int command;
    // Both names point at string literals, so a row owns no memory and the table can stay a plain
    // constant array.
    const char* identifier;
    // May be empty, as for ArtworkPath and ArtworkThumbPath, which are registered with an
    // identifier alone.
    const char* displayName;
    // kind holds a ControlValue type, ioMode the ioIn and ioOut bits, and hidden one of the three
    // Hidden values rather than a yes or no. It becomes a bool only in registerCommands, where
    // videoOnly is resolved.
    int kind, ioMode, hidden;
};

using V = control::ControlValue;
using control::ioIn;
using control::ioOut;
using control::ioInOut;

// Numbers must stay unique within the table and clear of the commands registered by name in
// registerCommands. They have gaps (15 is followed by 17, 26 by 31), so a row's place in the array
// is not its command number and the table can't be indexed by command. Row order only decides the
// order of registration.
const SettingRow settingRows[] = {
    { 1, "MediaPath", "Media Path", V::String, ioInOut, shown },
    { 2, "MediaId", "Media ID", V::String, ioInOut, shown },
    { 3, "AudioSubstituteMediaPath", "Audio Substitute MediaPath", V::String, ioOut, shown },
    { 4, "AudioSubstituteMediaName", "Audio Substitute Media Name", V::String, ioOut, shown },
    { 5, "MediaName", "Media Name", V::String, ioInOut, shown },
    { 6, "MediaBeatsCount", "Media Beats Count", V::Integer, ioInOut, shown },
    { 7, "MediaBpm", "Media BPM", V::Real, ioInOut, shown },
    { 8, "MediaTypeId", "Media Type Id", V::Integer, ioOut, shown },
    { 9, "MediaKey", "Media Key", V::String, ioInOut, shown },
    { 10, "MediaInstrumentId", "Media Instrument Id", V::Integer, ioInOut, shown },
    { 11, "MediaInstrument", "Media Instrument", V::String, ioOut, shown },
    { 12, "MediaVideoCategoryId", "Media VideoCategory Id", V::Integer, ioInOut, videoOnly },
    { 13, "MediaVideoCategory", "Media VideoCategory", V::String, ioOut, shown },
    { 14, "MediaSampleTypeId", "Media Sample Type Id", V::Integer, ioInOut, shown },
    { 15, "MediaDuration", "Media Duration", V::String, ioOut, shown },
    { 17, "MediaVideoResolution", "Media Video Resolution (width)x(height)", V::String, ioOut, shown },
    { 18, "RevealMediaPath", "Reveal Media Path", V::Trigger, ioIn, hidden },
    { 19, "RevealAudioSubstituteMediaPath", "Reveal Audio Substitute Media Path", V::Trigger, ioIn, hidden },
    { 20, "IsMediaEditable", "Is Media Editable", V::Logic, ioOut, shown },
    { 21, "EditMedia", "Edit Media", V::Trigger, ioIn, shown },
    { 22, "HasAudioSubstitute", "Has an Audio Substitute", V::Logic, ioOut, shown },
    { 23, "ReloadMedia", "Reload Media", V::Trigger, ioIn, hidden },
    { 24, "Unload", "Unload", V::Trigger, ioIn, shown },
    { 25, "UnloadWithoutRemovingFromPack", "Unload Without Removing FromPack", V::Trigger, ioIn, hidden },
    { 26, "UnloadAudioSubstitute", "Unload Audio Substitute", V::Trigger, ioIn, shown },
    { 31, "Select", "Select Pad", V::Trigger, ioIn, shown },
    { 32, "VideoFx", "Video FX (a user FX file's uri)", V::String, ioInOut, videoOnly },
    { 36, "MuteAudio", "Mute Audio", V::Logic, ioInOut, shown },
    { 45, "ArtworkPath", "", V::String, ioInOut, shown },
    { 46, "ResetArtwork", "Reset Artwork", V::Trigger, ioIn, shown },
    { 47, "ArtworkThumbPath", "", V::String, ioOut, shown },
    { 48, "PlayingTrackId", "Playing Track Id", V::String, ioOut, shown },
    { 49, "PlayingPackTrackId", "Playing Pack Track Id", V::String, ioOut, shown },
    { 50, "TempoFollow", "Follow Tempo", V::Logic, ioInOut, shown },
    { 51, "SpeedFactor", "Speed Factor", V::Normal, ioInOut, shown },
    { 52, "SpeedFactorValue", "Speed Factor Value", V::String, ioOut, shown },
    { 53, "TimeStretch", "Use TimeStretching (deprecated)", V::Logic, ioInOut, hidden },
    { 57, "StartPosition", "Normal Start Position", V::Normal, ioInOut, shown },
    { 58, "EndPosition", "Normal End Position", V::Normal, ioInOut, shown },
    { 59, "AttackControl", "AttackControl", V::Normal, ioInOut, shown },
    { 60, "DecayControl", "DecayControl", V::Normal, ioInOut, shown },
    { 61, "SustainControl", "SustainControl", V::Normal, ioInOut, shown },
    { 62, "ReleaseControl", "ReleaseControl", V::Normal, ioInOut, shown },
    { 63, "ResetADSR", "Reset ADSR", V::Trigger, ioIn, shown },
    { 64, "Gain", "Gain", V::Normal, ioInOut, shown },
    { 65, "GainStringValue", "Gain String Value", V::String, ioOut, shown },
    { 66, "Reverse", "Reverse", V::Logic, ioInOut, shown },
    { 67, "Panning", "Panning", V::Normal, ioInOut, shown },
    { 68, "RepeatFrequency", "Repeat Frequency", V::Integer, ioInOut, shown },
    { 69, "RepeatFrequencyString", "Repeat Frequency String", V::String, ioOut, shown },
    { 70, "Transpose", "Transpose In Semitones", V::Integer, ioInOut, shown },
    { 73, "Record", "Record", V::Logic, ioInOut, shown },
    { 74, "RecordDrumPads", "Record Drumming Pads", V::Logic, ioInOut, shown },
    { 76, "Overdub", "Record Overdub", V::Logic, ioInOut, shown },
    { 77, "RecordLength", "Record Length", V::Integer, ioInOut, shown },
    { 78, "RecordLengthString", "Record Length String", V::String, ioOut, shown },
    { 79, "RecordProgress", "Record Progress", V::Normal, ioOut, shown },
    { 80, "RecordBeatCountDown", "Record Start Beat Count Down", V::Integer, ioOut, shown },
    { 81, "SendToDrumPad", "Send To Drum Pad", V::Integer, ioIn, shown },
    { 82, "ReplaySequenceQuantizeValue", "Quantize Value For Sequence Replay", V::Real, ioInOut, shown },
    { 83, "DropBpm", "Drop Sample BPM", V::Trigger, ioIn, shown },
    { 84, "CalcBpm", "Calculate Sample BPM from Loop", V::Trigger, ioIn, shown },
    { 85, "ToggleBpm", "Drop or calculate BPM from Loop", V::Trigger, ioIn, shown },
    { 86, "DoubleBpm", "Double Sample BPM", V::Trigger, ioIn, shown },
    { 87, "DoubleBpmEnabled", "Double BPM is enabled", V::Logic, ioOut, shown },
    { 88, "HalveBpm", "Halve Sample BPM", V::Trigger, ioIn, shown },
    { 89, "HalveBpmEnabled", "Halve BPM is enabled", V::Logic, ioOut, shown },
    { 90, "MixerChannel", "Mixer Channel", V::Integer, ioInOut, shown },
    { 92, "VideoHue", "Video Hue", V::Normal, ioInOut, videoOnly },
    { 93, "VideoContrast", "Video Contrast", V::Normal, ioInOut, videoOnly },
    { 94, "VideoBrightness", "Video Brightness", V::Normal, ioInOut, videoOnly },
    { 95, "VideoSaturation", "Video Saturation", V::Normal, ioInOut, videoOnly },
    { 96, "VideoKeyOnOff", "Video Key On/Off", V::Logic, ioInOut, videoOnly },
    { 97, "VideoKeyColor", "Video Key Color", V::String, ioInOut, videoOnly },
    { 98, "VideoKeyColorR", "Video Key Color R", V::Normal, ioInOut, videoOnly },
    { 99, "VideoKeyColorG", "Video Key Color G", V::Normal, ioInOut, videoOnly },
    { 100, "VideoKeyColorB", "Video Key Color B", V::Normal, ioInOut, videoOnly },
    { 101, "VideoKeyParam1", "Video Key Param1", V::Normal, ioInOut, videoOnly },
    { 102, "VideoKeyParam2", "Video Key Param2", V::Normal, ioInOut, videoOnly },
    { 103, "VideoScale", "Video Scale", V::Normal, ioInOut, videoOnly },
    { 104, "VideoXPosition", "video X Position", V::Normal, ioInOut, videoOnly },
    { 105, "VideoYPosition", "video Y Position", V::Normal, ioInOut, videoOnly },
    { 106, "DeclareISFControls", "DeclareISFControls", V::String, ioOut, shown },
    { 107, "VideoISFFloatControl1", "Video ISF Float Control 1", V::Normal, ioInOut, videoOnly },
    { 108, "VideoISFBoolControl1", "Video ISF Bool Control 1", V::Logic, ioInOut, videoOnly },
    { 109, "VideoISFFloatControl2", "Video ISF Float Control 2", V::Normal, ioInOut, videoOnly },
    { 110, "VideoISFBoolControl2", "Video ISF Bool Control 2", V::Logic, ioInOut, videoOnly },
    { 111, "VideoISFFloatControl3", "Video ISF Float Control 3", V::Normal, ioInOut, videoOnly },
    { 112, "VideoISFBoolControl3", "Video ISF Bool Control 3", V::Logic, ioInOut, videoOnly },
    { 113, "VideoISFFloatControl4", "Video ISF Float Control 4", V::Normal, ioInOut, videoOnly },
    { 114, "VideoISFBoolControl4", "Video ISF Bool Control 4", V::Logic, ioInOut, videoOnly },
};

// Picks the control class from the kind first and the direction second. For example, MediaDuration
// is a String with ioOut, so in is false and it gets a control with a getter only, while MediaName
// with ioInOut gets setter and getter. The result is a raw new object that the caller must take
// over, and s must stay at the same address for as long as the control uses it.
control::Control* makeSettingControl (PadSetting& s, int kind, int ioMode)
{
    using namespace control;
    using S = PadSetting;
    // ioMode is a set of bits, so each direction is tested by itself; an ioInOut row has to pass
    // both tests.
    const bool in = (ioMode & ioIn) != 0, out = (ioMode & ioOut) != 0;

    switch (kind)
    {
        // The direction is not looked at: a trigger has no value to read back, and the table's
        // trigger rows are all ioIn.
        case V::Trigger: return new TriggerMethodInputControl<S> (&s, &S::trigger);
        case V::String:
            // The two branches create different classes, and the conditional operator needs a
            // common type, hence the cast of one branch to the base pointer. The same holds for
            // the casts below.
            return in ? (Control*) new StringMethodValueControl<S> (&s, &S::setString, &S::getString)
                      : new StringMethodOutputControl<S> (&s, &S::getString);
        case V::Logic:
            return in ? (Control*) new LogicMethodValueControl<S> (&s, &S::setLogic, &S::getLogic)
                      : new LogicMethodOutputControl<S> (&s, &S::getLogic);
        case V::Integer:
            // Integer is the one kind with an input-only form. SendToDrumPad needs it: its mode is
            // ioIn, so out is false and the control is built without a getter.
            if (! out)
                return new IntegerMethodInputControl<S> (&s, &S::setInteger);
            // From here out is true, so in alone separates a read-write integer from a read-only
            // one such as MediaTypeId.
            return in ? (Control*) new IntegerMethodValueControl<S> (&s, &S::setInteger, &S::getInteger)
                      : new IntegerMethodOutputControl<S> (&s, &S::getInteger);
        // Real shares the setNormal and getNormal pair with the Normal kind; only the control
        // class differs. There is no direction test, so a Real row has to be ioInOut, as MediaBpm
        // and ReplaySequenceQuantizeValue are.
        case V::Real: return new RealMethodValueControl<S> (&s, &S::setNormal, &S::getNormal);
        // In this table only V::Normal arrives here, but a kind without a case of its own would
        // also be treated as Normal. RecordProgress is the row that takes the output-only branch.
        default:
            return in ? (Control*) new NormalMethodValueControl<S> (&s, &S::setNormal, &S::getNormal)
                      : new NormalMethodOutputControl<S> (&s, &S::getNormal);
    }
}

} // namespace pad_commands

// Creates the PadSetting and its control as a pair. The pad keeps the first in settingBindings and
// hands the second to addControl, so the setting must not be removed while its control is
// registered.
void Pad::addSettingCommand (int command, const char* identifier, const char* displayName, int kind, int ioMode, bool hidden)
{
    // Held by unique_ptr because the control stores a pointer to the PadSetting: when the
    // container grows, the owning pointers may move but the objects don't.
    settingBindings.push_back (std::make_unique<PadSetting> (*this, command));
    auto* control = pad_commands::makeSettingControl (*settingBindings.back(), kind, ioMode);
    // Ownership of the raw pointer passes to core::Owned here. The cast to an unsigned index
    // expects a command number that isn't negative.
    addControl (core::Owned<control::Control> (control), control::ControlIndex ((std::uint32_t) command), identifier,
                displayName, ioMode, hidden);
}

// Registers the table rows first, then the commands bound to Pad's own methods. It should run once
// per pad: another call would append a second PadSetting for each row and register the same
// indices again.
void Pad::registerCommands()
{
    using namespace control;
    using namespace pad_commands;
    using Self = Pad;
    // Shortens the calls below by fixing the pad as the target. It takes no hidden flag, unlike
    // addSettingCommand.
    const auto add = [this] (Control* c, int command, const char* id, const char* name, int io) {
        addEngineControl (*this, c, command, id, name, io);
    };

    auto* session = Session::getInstance();
    // Without a session there is nothing to ask, so the video rows are shown. The answer is read
    // once, before the loop, and applies to all rows alike.
    const bool videoShown = session == nullptr || session->getFeatures().isEnabled ("Calderwave");

    // With the feature off, VideoHue (videoOnly) is registered as hidden, while
    // MediaVideoCategory, marked shown, stays visible. A row marked hidden is hidden in either
    // case.
    for (const auto& r : settingRows)
        addSettingCommand (r.command, r.identifier, r.displayName, r.kind, r.ioMode,
                           r.hidden == hidden || (r.hidden == videoOnly && ! videoShown));

    add (new LogicMethodOutputControl<Self> (this, &Self::isLoading), mediaLoadingCommand, "MediaLoading", "Media Loading", ioOut);
    add (new StringMethodOutputControl<Self> (this, &Self::getMediaError), mediaErrorCommand, "MediaError",
         "Why the Media Cannot Be Played", ioOut);
    // State, DirectPlayState and Play have separate setters, so they are not interchangeable for a
    // writer. State also has its own reader, whereas the other two both report playingValue.
    add (new LogicMethodValueControl<Self> (this, &Self::setState, &Self::stateValue), stateCommand, "State", "State", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setDirectPlay, &Self::playingValue), directPlayStateCommand,
         "DirectPlayState", "Play Direct Without Quantize or Play Mode", ioInOut);
    add (new IntegerMethodOutputControl<Self> (this, &Self::getPadState), padStateCommand, "PadState",
         "PadState as 0:Empty, 1:Loaded, 2:Quantize, 3:Playing", ioOut);
    add (new IntegerMethodOutputControl<Self> (this, &Self::getPadColorState), padColorStateCommand, "PadColorState",
         "Pad Color as 0:Empty, 1:Playing, 2:blue, 3:light blue...", ioOut);
    // The press control takes two setters, setPlay and setPlayState, where the value controls take
    // one.
    add (new LogicMethodPressControl<Self> (this, &Self::setPlay, &Self::setPlayState, &Self::playingValue), playCommand, "Play",
         "Play", ioInOut);
    // Input only: what was written can't be read back here. Volume and NormalPlay are the commands
    // with readers for the volume and the velocity.
    add (new NormalMethodInputControl<Self> (this, &Self::setPlayAndVolume), playAndVolumeCommand, "PlayAndVolume",
         "Play and Volume (velocity)", ioIn);
    add (new NormalMethodValueControl<Self> (this, &Self::setVolume, &Self::getVolume), volumeCommand, "Volume", "Volume", ioInOut);
    add (new LogicMethodOutputControl<Self> (this, &Self::isPressed), pressedCommand, "Pressed", "Pressed", ioOut);
    add (new NormalMethodValueControl<Self> (this, &Self::setNormalPlay, &Self::getVelocity), normalPlayCommand, "NormalPlay",
         "Play With Velocity", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setPlayPause, &Self::isPlayPauseOn), playPauseCommand, "PlayPause",
         "Play / Pause", ioInOut);
    // setPlayModeCommand clamps what arrives: 1 to 3 on a drumming pad, 0 to 2 on other kinds.
    // Writing 7 gives 3 on the former and 2 on the latter, while -1 passes through unchanged.
    add (new IntegerMethodValueControl<Self> (this, &Self::setPlayModeCommand, &Self::getPlayModeValue), playModeCommand,
         "PlayModeId", "Play Mode Id", ioInOut);
    // Reading gives the progress and writing seeks, so a client that echoes a received value back
    // moves the play position.
    add (new NormalMethodValueControl<Self> (this, &Self::seek, &Self::getMediaProgress), mediaProgressCommand, "MediaProgress",
         "MediaProgress", ioInOut);
    add (new NormalMethodOutputControl<Self> (this, &Self::getBeatProgress), beatProgressCommand, "BeatProgress", "BeatProgress", ioOut);
    add (new StringMethodOutputControl<Self> (this, &Self::getPlayPositionString), playPositionCommand, "PlayPosition",
         "Current Play Position", ioOut);
    add (new IntegerMethodValueControl<Self> (this, &Self::setColorId, &Self::getColorId), colorIdCommand, "ColorId",
         "Color Id", ioInOut);
    // The number is the writable side; QuantizeValueString below offers its text for display and
    // can't be written.
    add (new RealMethodValueControl<Self> (this, &Self::setQuantizeValue, &Self::getQuantizeValue), quantizeValueCommand,
         "QuantizeValue", "Quantize Value", ioInOut);
    add (new StringMethodOutputControl<Self> (this, &Self::getQuantizeValueString), quantizeValueStringCommand,
         "QuantizeValueString", "Quantize Value String", ioOut);
    add (new LogicMethodOutputControl<Self> (this, &Self::isQuantizePending), quantizePendingCommand, "QuantizePending",
         "Quantized action is pending", ioOut);
    add (new LogicMethodOutputControl<Self> (this, &Self::isRecordWaiting), recordWaitCommand, "RecordWait",
         "Quantized Wait For Recording", ioOut);
    add (new IntegerMethodOutputControl<Self> (this, &Self::getChannelRoute), channelRouteCommand, "ChannelRoute",
         "Channel Route", ioOut);
    // These two carry an event, not a state. PlayDenied is published by mayPlay when the session
    // doesn't let a grid pad be triggered from the focused pad.
    addOutputTrigger (ControlIndex ((std::uint32_t) playDeniedCommand), "PlayDenied", "Play Denied");
    addOutputTrigger (ControlIndex ((std::uint32_t) focusDeniedCommand), "FocusChangeDenied", "Focus Change Denied");
}

} // namespace marlowfen_engine
