#pragma once

#include "maquillage/layout/FakeLayoutComponent.h"
#include "maquillage/layout/StylableGenericComponent.h"
#include "maquillage/widgets/StylableImageButtonComponent.h"
#include "maquillage/widgets/StylableImageLinearSliderComponentHorizontal.h"
#include "remote_media/UploadPreparation.h"
#include "remote_media/recording/RecordArtworkComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace samples { class SessionRecording; }

namespace marlowfen_engine
{

/** One recorded performance of the library: its title, tempo, length, date, size, description and
    artwork, a small player that previews it on the session's preview pad, and buttons that show
    the file and upload it to a site. Edits go to the library row at once (the description when the
    editor loses focus, and whenever the dialog closes). Message thread. */
class RecordDetails : public juce::Component,
                      private juce::Label::Listener,
                      private juce::Button::Listener,
                      private juce::TextEditor::Listener
{
public:
    /** The library id of the recording, as decimal text; an unknown id makes an empty dialog. */
    explicit RecordDetails (const juce::String& recordingId, const juce::String& productTag = "Calderwave");
    ~RecordDetails() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void parentHierarchyChanged() override;

    /** Shows the thumbnail of the recording's artwork (an empty picture when there is none). */
    void updateArtwork();
    /** Lets the user pick a new artwork for the recording. */
    void chooseArtwork();
    /** Takes the picture in the file as the recording's artwork. */
    void setArtworkFrom (const juce::File& picture);
    /** Starts the upload of the recording to the site. */
    void prepareUpload (const juce::String& siteName);

    /** What the upload of the recording needs to know of it. */
    remote_media::RecordingFacts getRecordingFacts() const;
    bool hasRecording() const noexcept { return recording != nullptr; }

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getTempoLabel() noexcept { return tempoLabel; }
    juce::Label& getLengthLabel() noexcept { return lengthLabel; }
    juce::Label& getDateLabel() noexcept { return dateLabel; }
    juce::Label& getSizeLabel() noexcept { return sizeLabel; }
    juce::TextEditor& getDescriptionEditor() noexcept { return descriptionEditor; }
    juce::TextButton& getButton (const juce::String& text);
    RecordArtworkComponent& getArtwork() noexcept { return artwork; }
    juce::Component& getPreviewSlider() noexcept { return static_cast<maquillage::LayoutComponent&> (previewSlider); }
    juce::Component& getPlayPause() noexcept { return static_cast<maquillage::LayoutComponent&> (playPause); }
    juce::Component& getPosition() noexcept { return static_cast<maquillage::LayoutComponent&> (position); }
    juce::Component& getDuration() noexcept { return static_cast<maquillage::LayoutComponent&> (duration); }

private:
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button*) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void showRecording();
    /** Keeps the description as it is in the editor (when it changed). */
    void keepDescription();

    std::unique_ptr<samples::SessionRecording> recording;
    const juce::String productTag;
    RecordArtworkComponent artwork { *this };
    juce::Label titleLabel, tempoLabel, lengthLabel, dateLabel, sizeLabel;
    juce::TextEditor descriptionEditor;
    juce::TextButton openButton, soundcloudButton, dailymotionButton, youtubeButton;
    maquillage::FakeLayoutComponent<maquillage::StylableImageLinearSliderComponentHorizontal> previewSlider;
    maquillage::FakeLayoutComponent<maquillage::StylableImageButtonComponent> playPause;
    maquillage::FakeLayoutComponent<maquillage::StylableGenericComponent> duration;
    maquillage::FakeLayoutComponent<maquillage::StylableGenericComponent> position;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordDetails)
};

} // namespace marlowfen_engine
