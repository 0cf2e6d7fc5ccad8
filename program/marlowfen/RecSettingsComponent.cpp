/*
 * Builds a settings page from editors bound to setting values, and keeps it in step with two
 * sources. Setting changes choose the file format and whether quality is offered, while recorder
 * changes enable or disable the whole page. Recorder news from another thread passes through an
 * asynchronous update before it touches a component. Layout ends by applying the recording state,
 * so a page built during a recording starts disabled.
 */
#include "program/marlowfen/RecSettingsComponent.h"

#include "ombra/fx/QualityPropertySlider.h"
#include "ombra/rec/Recorder.h"
#include "ombra/rec/RecorderThread.h"
#include "program/marlowfen/MarlowfenSettingsProvider.h"
#include "services/settings/FilePropertyEditor.h"
#include "services/settings/IntPropertyEditor.h"
#include "services/settings/ListPropertyEditor.h"
#include "services/settings/Setting.h"
#include "services/settings/SettingsLabel.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_engine
{

using Ids = MarlowfenSettingsProvider;

namespace rec_settings
{
    std::unique_ptr<settings::FilePropertyEditor> makeFolderEditor()
    {
        return std::make_unique<settings::FilePropertyEditor> (true, juce::translate ("Browse"),
                                                               juce::translate ("Choose a new directory for recordings"), juce::String());
    }

    // Gives null when the manager has no setting of this id, which is how the folder row comes to
    // be absent.
    std::unique_ptr<juce::Component> editorOver (settings::SettingsManager& manager, int id, const settings::PropertyEditor& editor)
    {
        auto* setting = manager.getSetting (id);
        return setting != nullptr ? editor.createComponent (setting->getValue()) : nullptr;
    }

    // Unlike the editor, the label is made even without a setting, with an empty key, so the
    // format and quality labels can be used without a null check.
    std::unique_ptr<settings::SettingsLabel> labelFor (settings::SettingsManager& manager, int id)
    {
        auto* setting = manager.getSetting (id);
        return std::make_unique<settings::SettingsLabel> (setting != nullptr ? setting->getKey() : juce::String(), juce::String());
    }

    /** w x h with its top-right corner at (right, y). */
    juce::Rectangle<int> fromTopRight (int right, int y, int w, int h)
    {
        return { right - w, y, w, h };
    }
} // namespace rec_settings

RecSettingsComponent::RecSettingsComponent (settings::SettingsManager& settingsManager, ombra::Recorder& theRecorder)
    : manager (settingsManager), recorder (theRecorder), folderEditorFactory (rec_settings::makeFolderEditor())
{
    using namespace rec_settings;
    folderEditor = editorOver (manager, Ids::recBasePath, *folderEditorFactory);
    formatEditor = editorOver (manager, Ids::recAudioFormat, settings::ListPropertyEditor ({ "WAV", "AIFF", "OGG", "FLAC" }));
    qualitySlider = std::make_unique<ombra::QualityPropertySlider> (editorOver (manager, Ids::recQuality,
                                                                                settings::IntPropertyEditor (1, 100, 3, 1.0)));

    if (folderEditor != nullptr)
        folderLabel = labelFor (manager, Ids::recBasePath);

    formatLabel = labelFor (manager, Ids::recAudioFormat);
    qualityLabel = labelFor (manager, Ids::recQuality);

    feedbackLabel.setText (juce::translate ("Audio format settings are disabled due to video recording."), juce::dontSendNotification);
    feedbackLabel.setFont (juce::Font (22.0f, juce::Font::bold));
    feedbackLabel.setJustificationType (juce::Justification::centred);
    feedbackLabel.setColour (juce::Label::textColourId, juce::Colour (21, 21, 21));
    feedbackLabel.setColour (juce::Label::backgroundColourId, juce::Colour (237, 237, 237).withAlpha (0.8f));

    // The casts give the list a single element type, which the loop needs to deduce it. Null
    // entries are skipped because an editor may be missing.
    for (auto* c : { folderEditor.get(), static_cast<juce::Component*> (folderLabel.get()), formatEditor.get(),
                     static_cast<juce::Component*> (formatLabel.get()), static_cast<juce::Component*> (qualitySlider.get()),
                     static_cast<juce::Component*> (qualityLabel.get()) })
        if (c != nullptr)
            addAndMakeVisible (*c);

    // Added hidden, and after the rows, so that it lies over them once it is made visible.
    addChildComponent (feedbackLabel);
    // Sets the label texts and the first layout, so it must follow the creation of the labels.
    // Called from the constructor, it cannot reach an override in a derived page.
    languageChanged();

    manager.addListener (this);
    manager.visitSettings (*this);
    recorder.addListener (this);
}

RecSettingsComponent::~RecSettingsComponent()
{
    // Both listeners go before the pending update is cancelled; the other way round, a late
    // recorder change could queue a new one.
    recorder.removeListener (this);
    manager.removeListener (this);
    cancelPendingUpdate();
}

void RecSettingsComponent::settingChanged (settings::SettingsManager*, int id)
{
    if (id == Ids::recAudioFormatIsEnabledToUser)
        forceFormatWhenNotEnabled();
    else if (id == Ids::recAudioFormat)
        showQualityOf (manager.copyValue (Ids::recAudioFormat).getInt());
}

// A forced format of -1 means that none is forced: the stored format then stays, but the notice
// still shows while the user's choice is disabled.
void RecSettingsComponent::forceFormatWhenNotEnabled()
{
    const bool enabled = manager.copyValue (Ids::recAudioFormatIsEnabledToUser).getBool();
    const int forced = manager.copyValue (Ids::recAudioFormatIsForcedTo).getInt();

    if (forced != -1 && ! enabled)
        manager.setValue (Ids::recAudioFormat, settings::PropertyValue (forced));

    feedbackLabel.setVisible (! enabled);
}

void RecSettingsComponent::showQualityOf (int format)
{
    // The recorder must take the format first, because the quality options read next come from its
    // thread object. A format with no options hides both the slider and its label.
    recorder.setFileFormat (format);
    const auto levels = recorder.getThread().getQualityOptions().size();

    qualitySlider->setVisible (levels > 0);
    qualityLabel->setVisible (levels > 0);

    // The slider the performer moves ranges over the format's levels too, not only the one it mirrors.
    if (levels > 0)
        if (auto* slider = dynamic_cast<ombra::QualityPropertySlider*> (qualitySlider.get()))
            slider->setNumLevels (levels);
}

void RecSettingsComponent::languageChanged()
{
    const auto colon = juce::translate (":");

    if (folderLabel != nullptr)
        folderLabel->setText (juce::translate ("Recording directory") + colon, juce::dontSendNotification);

    formatLabel->setText (juce::translate ("Audio format") + colon, juce::dontSendNotification);
    qualityLabel->setText (juce::translate ("Quality") + colon, juce::dontSendNotification);
    resized();
    repaint();
}

void RecSettingsComponent::recorderStateChanged (ombra::Recorder*, ombra::RecorderState)
{
    // The state passed in is ignored: the recorder is asked when the change is applied, so several
    // changes merged into one update still end with the current state.
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyRecordingState();
    else
        triggerAsyncUpdate();
}

void RecSettingsComponent::handleAsyncUpdate()
{
    applyRecordingState();
}

void RecSettingsComponent::applyRecordingState()
{
    // Disabling the page also disables the controls inside it, so none needs its own call.
    setEnabled (! recorder.isRecording());
    repaint();
}

void RecSettingsComponent::resized()
{
    layOut (0);
}

void RecSettingsComponent::layOut (int rowsBelowFolder)
{
    using rec_settings::fromTopRight;
    const int width = getWidth();
    // Label and editor share the width less a margin of 10 on each side. At width 420 a column is
    // 200: labels span 10 to 210 and editors 210 to 410.
    const int column = (width - 20) / 2;
    int y = firstRowY;

    if (folderEditor != nullptr)
    {
        folderLabel->setBounds (10, y, column, 20);
        folderEditor->setBounds (fromTopRight (width - 10, y, column, 18));
        y += rowPitch;
    }

    // With a folder row and no extra rows, format sits at 25 + 38 = 63 and quality at 101; one
    // extra row moves them to 101 and 139. Without a folder row they start at 25 and 63.
    y += rowPitch * rowsBelowFolder;

    formatLabel->setBounds (10, y, column, 20);
    formatEditor->setBounds (fromTopRight (width - 10, y - 4, column, 20));
    qualityLabel->setBounds (10, y + rowPitch, column, 20);
    qualitySlider->setBounds (fromTopRight (width - 10, y + rowPitch, column, 18));

    // The notice covers both rows with 10 to spare above and below: for rows at 63 and 101 the
    // union is 58 high, so it starts at 53 and is 78 high. The lower bound of 0 keeps its width
    // from going negative on a page narrower than 20.
    const auto rows = formatLabel->getBounds().getUnion (qualityLabel->getBounds());
    feedbackLabel.setBounds (rows.getX(), rows.getY() - 10, juce::jmax (0, width - 20), rows.getHeight() + 20);

    applyRecordingState();
}

} // namespace marlowfen_engine
