/*
 * Builds the group's page as a component that covers both audio and video recording, over the
 * inherited settings manager and the shared recorder.
 */
#include "program/marlowfen/RecordAndVideoSettings.h"

#include "ombra/rec/Recorder.h"
#include "program/marlowfen/AudioAndVideoRecordSettingsComponent.h"

namespace marlowfen_engine
{

std::unique_ptr<juce::Component> RecordAndVideoSettings::createComponent()
{
    return std::make_unique<marlowfen_engine_video::AudioAndVideoRecordSettingsComponent> (manager, ombra::Recorder::getInstance());
}

} // namespace marlowfen_engine
