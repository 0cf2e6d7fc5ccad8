#pragma once

#include "ombra/rec/RecorderListener.h"
#include "services/babylon/LocalisationListener.h"
#include "services/settings/SettingsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ombra
{
class Recorder;
}

namespace settings
{
class FilePropertyEditor;
class SettingsLabel;
class SettingsManager;
}

namespace marlowfen_engine
{

/** The "Recording" preferences page: where recordings go, their audio format and, for formats that
    have them, their quality. A format forced on the user is stored and the page says so; while a
    recording runs the page cannot be changed. Message thread; the recorder's news may come from
    elsewhere and are applied here later. */
class RecSettingsComponent : public juce::Component,
                             private settings::SettingsListener,
                             private babylon::LocalisationListener,
                             private ombra::RecorderListener,
                             private juce::AsyncUpdater
{
public:
    RecSettingsComponent (settings::SettingsManager& manager, ombra::Recorder& recorder);
    ~RecSettingsComponent() override;

    void resized() override;

    juce::Component* getFolderEditor() const noexcept { return folderEditor.get(); }
    juce::Component* getFormatEditor() const noexcept { return formatEditor.get(); }
    juce::Slider* getQualitySlider() const noexcept { return qualitySlider.get(); }
    const juce::Label& getFeedbackLabel() const noexcept { return feedbackLabel; }

protected:
    static constexpr int firstRowY = 25, rowPitch = 38;

    /** Lays the rows out with room for `rowsBelowFolder` rows of a variant between the folder row
        (when there is one) and the format row. */
    void layOut (int rowsBelowFolder);
    void languageChanged() override;

    settings::SettingsManager& manager;

private:
    void settingChanged (settings::SettingsManager* manager, int id) override;
    void recorderStateChanged (ombra::Recorder* recorder, ombra::RecorderState state) override;
    void handleAsyncUpdate() override;

    void forceFormatWhenNotEnabled();
    void showQualityOf (int format);
    void applyRecordingState();

    ombra::Recorder& recorder;
    std::unique_ptr<settings::FilePropertyEditor> folderEditorFactory;
    std::unique_ptr<juce::Component> folderEditor, formatEditor;
    std::unique_ptr<juce::Slider> qualitySlider;
    std::unique_ptr<settings::SettingsLabel> folderLabel, formatLabel, qualityLabel;
    juce::Label feedbackLabel { "disabledFeedbackLabel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecSettingsComponent)
};

} // namespace marlowfen_engine
