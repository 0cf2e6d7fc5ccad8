/*
 * Names the settings group "Recording" and builds its page over the settings manager and the
 * shared recorder. The manager is kept by reference, so it must outlive the group.
 */
#include "program/marlowfen/RecordSettings.h"

#include "ombra/rec/Recorder.h"
#include "program/marlowfen/RecSettingsComponent.h"

namespace marlowfen_engine
{

RecordSettings::RecordSettings (settings::SettingsManager& settingsManager)
    : settings::SettingsGroup ("Recording"), manager (settingsManager)
{
}

std::unique_ptr<juce::Component> RecordSettings::createComponent()
{
    return std::make_unique<RecSettingsComponent> (manager, ombra::Recorder::getInstance());
}

} // namespace marlowfen_engine
