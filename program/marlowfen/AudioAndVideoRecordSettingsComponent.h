#pragma once

#include "program/marlowfen/RecSettingsComponent.h"

namespace marlowfen_engine_video
{

/** The "Recording" preferences page of the video product: the audio recording rows with, below
    the folder, the size the video output is recorded at ("Record video output", 0 for none). */
class AudioAndVideoRecordSettingsComponent : public marlowfen_engine::RecSettingsComponent
{
public:
    AudioAndVideoRecordSettingsComponent (settings::SettingsManager& manager, ombra::Recorder& recorder);
    ~AudioAndVideoRecordSettingsComponent() override;

    void resized() override;

    /** The choices, in the order of the setting's values. */
    static const juce::StringArray& getVideoOutputChoices();
    juce::Component* getVideoOutputEditor() const noexcept { return videoOutputControl.get(); }

private:
    void languageChanged() override;

    std::unique_ptr<juce::Component> videoOutputControl;
    std::unique_ptr<settings::SettingsLabel> videoOutputLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioAndVideoRecordSettingsComponent)
};

} // namespace marlowfen_engine_video
