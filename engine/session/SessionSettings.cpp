// What the user's settings change in the session: the exclusive column mode, how presses play
// (retrigger, velocity, focus on play), the metronome's sound, whether generators follow the
// audio input and the step of a pad's stepped edits.
#include "engine/session/Session.h"

#include "engine/audio/SessionAudioProcessor.h"

#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

namespace session_settings
{

constexpr const char* exclusiveModeKey = "Exclusive Column Mode";
constexpr const char* retriggerKey = "One Shot Retrigger Mode";
constexpr const char* velocityKey = "MIDI Velocity Enabled";
constexpr const char* focusOnPlayKey = "Focus Pad On Play";
constexpr const char* metronomeSoundKey = "Metronome Sound";
constexpr const char* reactToAudioKey = "Generators React to Audio Input Features";
constexpr const char* drumPadRecordingKey = "Drum Pad Recording Mode";
constexpr const char* editSnapKey = "ADSR edit snap";

const char* const keys[] { exclusiveModeKey, retriggerKey, velocityKey, focusOnPlayKey, metronomeSoundKey, reactToAudioKey,
                           drumPadRecordingKey, editSnapKey };

} // namespace session_settings

using namespace session_settings;

void Session::listenToSettings()
{
    if (options.settings == nullptr)
        return;

    options.settings->addListener (this);

    // Ids are any int (the product's are negative): only the key tells whether the setting exists.
    for (auto* key : keys)
        if (const int id = options.settings->getIdForKey (key); options.settings->hasSetting (id))
            settingChanged (options.settings, id);
}

void Session::stopListeningToSettings()
{
    if (options.settings != nullptr)
        options.settings->removeListener (this);
}

void Session::settingChanged (settings::SettingsManager* manager, int id)
{
    if (manager != options.settings || manager == nullptr || ! manager->hasSetting (id))
        return;

    const auto value = manager->copyValue (id);
    const auto is = [manager, id] (const char* key) { return manager->getIdForKey (key) == id; };

    if (is (exclusiveModeKey))
        setExclusiveMode (value.getInt());
    else if (is (retriggerKey))
        forEachPad ([on = value.getBool()] (Pad& pad) { pad.setRetrigger (on); });
    else if (is (velocityKey))
        forEachPad ([on = value.getBool()] (Pad& pad) { pad.setVelocitySensitive (on); });
    else if (is (focusOnPlayKey))
        focusPadOnPlay = value.getBool();
    else if (is (metronomeSoundKey))
        audioProcessor->getMetronome().setSound (value.getInt());
    else if (is (reactToAudioKey))
        setReactToAudioInput (value.getBool());
    else if (is (drumPadRecordingKey))
        drumPadRecordingMode = value.getInt() == 1 ? 1 : 0;
    else if (is (editSnapKey))
        editSnap = juce::jlimit (0, 4, value.getInt());   // a hand-edited file may hold any number
}

void Session::setRecordMode (int mode) noexcept
{
    recordMode.store (mode);
    audioProcessor->setRecordDrummingPads (mode == 1);
}

void Session::forEachPad (const std::function<void (Pad&)>& call)
{
    for (auto& pad : pads)
        if (pad != nullptr)
            call (*pad);
}

void Session::padStartedPlaying (Pad& pad)
{
    if (focusPadOnPlay && pad.hasGridPosition() && pad.getRow() >= 0)
        focusCell (pad.getKind(), pad.getColumn() + 1, pad.getRow() + 1);
}

} // namespace marlowfen_engine
