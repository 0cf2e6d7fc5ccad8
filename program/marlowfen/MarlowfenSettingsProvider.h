#pragma once

#include "services/features/Features.h"
#include "services/settings/SettingsProvider.h"

namespace marlowfen_engine
{

/** Describes the product's settings, ids firstId to lastId: the sound card choice, controller
    mappings, the options of the General, Display, Video and Privacy pages, recording and video output
    options and the state kept between runs. Which settings show on a page depends on the product
    features. It only describes: the settings manager keeps the values and the file stores them. */
class MarlowfenSettingsProvider : public settings::SettingsProvider
{
public:
    enum SettingId
    {
        firstId = (int) 0xFF020000,
        language = firstId,
        masterVolume,
        securityMode,
        alwaysAskBeforeQuitting,
        lastInstalledPackVersion,
        soundcardConfiguration,
        keyboardControllerMapping,
        firstMidiControllerMapping,
        lastMidiControllerMapping = firstMidiControllerMapping + 7,
        showTooltips,
        preferencesWindowLastBounds,
        preferencesAreOpened,
        maquillageInternalSettings,
        maquillageDataSourcesSettings,
        exclusiveColumnMode,
        oneShotRetriggerMode,
        midiVelocityEnabled,
        masterClockNumBeats,
        recBasePath,
        recAudioFormatIsEnabledToUser,
        recAudioFormatIsForcedTo,
        recAudioFormat,
        recQuality,
        recAutoStart,
        drumPadRecordingMode,
        videoOutputRatioMode,
        recordVideoOutput,
        generatorResolution,
        videoOutputIsFullscreen,
        spoutOutput,
        videoPerspective,
        videoOutputHue,
        videoOutputContrast,
        videoOutputBrightness,
        videoOutputSaturation,
        syncWithHost,
        adsrEditSnap,
        autopilotPattern,
        autopilotAdvanceSpeed,
        autopilotMaxNumberOfPlayingPads,
        generatorsReactToAudioInputFeatures,
        displayLinkButton,
        metronomeSound,
        focusPadOnPlay,
        lastStandaloneBinary,
        sendAnonymousData,
        lastId = sendAnonymousData
    };

    /** A MIDI settings mode other than 0 keeps the MIDI controller mappings out of the file. The
        recordings folder defaults to "Recordings" in the user content folder. */
    MarlowfenSettingsProvider (int midiSettingsMode, const juce::File& userContentDirectory,
                               const program::Features& features = program::Features::getGlobal());

    int getNumSettings() const override { return lastId - firstId + 1; }
    void getSettingIds (juce::Array<int>& ids) const override;
    void describeSetting (int id, settings::Setting& setting) override;

private:
    void describeMidiControllerMapping (int id, settings::Setting& setting) const;

    /** Shown on a page only when the feature is on; hidden under the same key otherwise. */
    void describeOptional (bool feature, settings::Setting& setting, int id) const;

    int midiSettingsMode;
    juce::File userContentDirectory;
    program::Features features;
};

} // namespace marlowfen_engine
