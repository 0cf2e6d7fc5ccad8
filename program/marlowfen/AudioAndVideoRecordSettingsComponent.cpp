/*
 * Adds one row, a label and a list of video sizes, to the recording page it derives from. The
 * constructor makes the row if the settings manager knows the setting, then calls languageChanged,
 * which sets the label's text and has the base class lay the page out. A null videoOutputControl
 * means there is no such row, and resized then leaves the layout to the base class.
 */
#include "program/marlowfen/AudioAndVideoRecordSettingsComponent.h"

#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/ListPropertyEditor.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsLabel.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine_video
{

using Ids = marlowfen_engine::MarlowfenSettingsProvider;

AudioAndVideoRecordSettingsComponent::AudioAndVideoRecordSettingsComponent (settings::SettingsManager& settingsManager,
                                                                            ombra::Recorder& recorder)
    : RecSettingsComponent (settingsManager, recorder)
{
    if (auto* setting = manager.getSetting (Ids::recordVideoOutput))
    {
        videoOutputControl = settings::ListPropertyEditor (getVideoOutputChoices()).createComponent (setting->getValue());
        // The label starts without text; languageChanged below fills it in.
        videoOutputLabel = std::make_unique<settings::SettingsLabel> (setting->getKey(), juce::String());
        addAndMakeVisible (*videoOutputLabel);
        addAndMakeVisible (*videoOutputControl);
    }
    languageChanged();
}

AudioAndVideoRecordSettingsComponent::~AudioAndVideoRecordSettingsComponent() = default;

const juce::StringArray& AudioAndVideoRecordSettingsComponent::getVideoOutputChoices()
{
    // The position is the stored value, so 3 is 480p; an entry put in between would shift the
    // meaning of values already stored.
    static const juce::StringArray choices { "Disabled", "Very Low-quality (240p)", "Low quality (360p)",
                                             "Medium quality (480p)", "High quality (720p)", "Very High quality (1080p)" };
    return choices;
}

void AudioAndVideoRecordSettingsComponent::languageChanged()
{
    if (videoOutputLabel != nullptr)
        videoOutputLabel->setText (juce::translate ("Record video output") + juce::translate (":"), juce::dontSendNotification);
    RecSettingsComponent::languageChanged(); // lays the page out again
}

void AudioAndVideoRecordSettingsComponent::resized()
{
    if (videoOutputControl == nullptr)
    {
        RecSettingsComponent::resized();
        return;
    }
    layOut (1);
    // At a width of 400 the column is 190: the label spans 10 to 200 and the list 200 to 390.
    const int width = getWidth(), column = (width - 20) / 2;
    const int y = firstRowY + (getFolderEditor() != nullptr ? rowPitch : 0);
    videoOutputLabel->setBounds (10, y, column, 20);
    videoOutputControl->setBounds (width - 10 - column, y - 4, column, 20);
}

} // namespace marlowfen_engine_video
