#include "remote_media/recording/RecordDetails.h"

#include "engine/session/PreviewPad.h"
#include "engine/session/Session.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinManager.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "samples/Collection.h"
#include "samples/Database.h"
#include "samples/SessionRecording.h"

namespace marlowfen_engine
{

namespace record_details
{

const juce::Colour greyText (0xff7c7e80);
const juce::String previewAddress ("fam(PreviewPad)[0x1].");

/** Gives a widget of the dialog the skin's style classes and registers it with the layout, its
    aliases resolved, so its control addresses show and drive the preview pad as a skin element's would. */
template <typename Widget>
void applySkinStyle (maquillage::FakeLayoutComponent<Widget>& fake, const juce::String& classes)
{
    auto& layout = maquillage::LayoutManager::getInstance();
    maquillage::LayoutComponentStyle style;
    layout.applyClasses (style, classes);
    fake.getWidget().initialise (style, {}, maquillage::SkinManager::getInstance().getSkinSource(),
                                 &maquillage::GuiActionManager::getInstance(), nullptr);
    layout.registerComponent (&fake, true);
}

/** Not recursively: the widget a fake layout component hosts is the component itself, and the
    layout's recursive walk would never end. */
template <typename Widget>
void unregister (maquillage::FakeLayoutComponent<Widget>& fake)
{
    if (auto* layout = maquillage::LayoutManager::getInstanceWithoutCreating())
        layout->unregisterComponent (&fake, false);
}

std::unique_ptr<samples::SessionRecording> find (const juce::String& recordingId)
{
    auto* database = samples::Collection::getInstance()->getDatabase();
    auto id = recordingId.getLargeIntValue();

    if (database == nullptr || ! recordingId.containsOnly ("0123456789") || recordingId.isEmpty())
        return nullptr;

    auto row = database->getSessionRecording (id);
    return row != nullptr ? std::make_unique<samples::SessionRecording> (row) : nullptr;
}

PreviewPad* previewPad()
{
    auto* session = Session::getInstance();
    return session != nullptr ? &session->getPreviewPad() : nullptr;
}

void colourSiteButton (juce::TextButton& button, juce::Colour colour)
{
    button.setColour (juce::TextButton::buttonColourId, colour);
    button.setColour (juce::TextButton::textColourOnId, colour);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
}

} // namespace record_details

RecordDetails::RecordDetails (const juce::String& recordingId, const juce::String& product)
    : recording (record_details::find (recordingId)),
      productTag (product),
      openButton (juce::translate ("Open file")),
      soundcloudButton (juce::translate ("SoundCloud")),
      dailymotionButton (juce::translate ("Dailymotion")),
      youtubeButton (juce::translate ("Youtube"))
{
    namespace rd = record_details;

    if (recording != nullptr)
        showRecording();

    previewSlider.controlAddresses.add (rd::previewAddress + "MediaProgress");
    previewSlider.valueChangedAddressesOut.add (rd::previewAddress + "MediaProgress");
    rd::applySkinStyle (previewSlider, "horSlider");
    position.controlAddresses.add (rd::previewAddress + "PlayPosition");
    rd::applySkinStyle (position, "H50");
    // The preview pad tells its position only while it plays: the take is loaded at its start.
    if (recording != nullptr)
        position.getWidget().setText (Pad::timeText (0));
    duration.controlAddresses.add (rd::previewAddress + "MediaDuration");
    rd::applySkinStyle (duration, "H50");
    playPause.controlAddresses.add (rd::previewAddress + "FreePlayPause");
    playPause.clickAddressOut = rd::previewAddress + "FreePlayPause";
    rd::applySkinStyle (playPause, "recordingPlayPausePreview");

    for (auto* player : { &getPreviewSlider(), &getPosition(), &getDuration(), &getPlayPause() })
        addAndMakeVisible (player);

    rd::colourSiteButton (dailymotionButton, juce::Colour (0xff0066dc));
    rd::colourSiteButton (soundcloudButton, juce::Colour (0xffff5200));
    rd::colourSiteButton (youtubeButton, juce::Colour (0xffe62117));

    auto& siteButton = productTag == "Marlowfen" ? soundcloudButton : dailymotionButton;

    for (juce::Component* child : std::initializer_list<juce::Component*> { &artwork, &titleLabel, &tempoLabel, &lengthLabel, &dateLabel,
                                                                            &sizeLabel, &descriptionEditor, &openButton, &siteButton, &youtubeButton })
        addAndMakeVisible (child);

    for (auto* button : { &openButton, &soundcloudButton, &dailymotionButton, &youtubeButton })
        button->addListener (this);

    setSize (640, 480);

    if (recording != nullptr)
        if (auto* pad = record_details::previewPad())
            pad->loadMedia (recording->getFilePath());
}

RecordDetails::~RecordDetails()
{
    // Closing the window while typing loses the focus only after this: keep the text now.
    keepDescription();
    recording.reset();

    if (auto* pad = record_details::previewPad())
        pad->clear (false);

    record_details::unregister (previewSlider);
    record_details::unregister (playPause);
    record_details::unregister (duration);
    record_details::unregister (position);
}

void RecordDetails::showRecording()
{
    namespace rd = record_details;
    titleLabel.setText (recording->getName(), juce::dontSendNotification);
    titleLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    titleLabel.setEditable (true, false, false);
    titleLabel.addListener (this);
    // The window's ground is dark whatever look the program gives its labels: the name is white.
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);

    for (auto* label : { &tempoLabel, &lengthLabel, &dateLabel, &sizeLabel })
        label->setColour (juce::Label::textColourId, rd::greyText);

    // A take made without a pack has no tempo (0): none is shown rather than a squeezed "0".
    tempoLabel.setText (recording->getBpm() > 0.0 ? juce::String (recording->getBpm()) : juce::String(), juce::dontSendNotification);
    lengthLabel.setText (juce::RelativeTime (recording->getDuration() / 1000.0).getDescription ("0 secs"), juce::dontSendNotification);
    dateLabel.setText (recording->getDateAdded().toString (true, true, true, false), juce::dontSendNotification);
    sizeLabel.setText (juce::File::descriptionOfSizeInBytes (recording->getSize()), juce::dontSendNotification);

    descriptionEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff323232));

    for (int id : { (int) juce::TextEditor::textColourId, (int) juce::CaretComponent::caretColourId, (int) juce::TextEditor::highlightedTextColourId })
        descriptionEditor.setColour (id, juce::Colours::white);

    descriptionEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff146fe1));
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    descriptionEditor.setText (recording->getDescriptionText(), false);
    descriptionEditor.setTextToShowWhenEmpty (juce::translate ("Description"), juce::Colours::white.darker (0.6f));
    descriptionEditor.addListener (this);
    updateArtwork();
}

void RecordDetails::resized()
{
    auto w = getWidth(), h = getHeight();
    artwork.setBounds (20, 20, 100, 100);
    titleLabel.setFont (juce::Font (25.0f));
    titleLabel.setBounds (140, 20, w - 160, 25);

    auto row = juce::roundToInt ((100 - 25) / 3.0);
    auto t = juce::roundToInt (2.0f * tempoLabel.getFont().getStringWidthFloat (tempoLabel.getText()));
    tempoLabel.setBounds (140, 45, t, row);
    const auto lengthX = t > 0 ? t + 160 : 140;
    lengthLabel.setBounds (lengthX, 45, w - lengthX - 20, row);
    dateLabel.setBounds (140, 70, w - 160, row);
    sizeLabel.setBounds (140, 95, w - 160, row);
    descriptionEditor.setBounds (20, 140, w - 40, h - 280);

    auto y = h - 120;
    getPlayPause().setBounds (20, y, 30, 30);
    getPosition().setBounds (70, y, 45, 30);
    getPreviewSlider().setBounds (135, y, w - 220, 30);
    getDuration().setBounds (w - 65, y, 45, 30);

    y = h - 70;
    auto b = juce::roundToInt ((w - 20) / 3.0);
    openButton.setBounds (20, y, b - 20, 50);
    soundcloudButton.setBounds (b + 20, y, b - 20, 50);
    dailymotionButton.setBounds (b + 20, y, b - 20, 50);
    youtubeButton.setBounds (2 * b + 20, y, b - 20, 50);
}

void RecordDetails::parentHierarchyChanged()
{
    if (isShowing())
        updateArtwork();
}

void RecordDetails::updateArtwork()
{
    if (recording != nullptr)
        artwork.setImage (juce::ImageCache::getFromFile (juce::File (recording->getArtworkFile (true))));
}

void RecordDetails::chooseArtwork()
{
    chooser = std::make_unique<juce::FileChooser> ("Please select a new recording artwork",
                                                   juce::File::getSpecialLocation (juce::File::userPicturesDirectory), "*.png;*.jpg");
    juce::Component::SafePointer<RecordDetails> dialog (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [dialog] (const juce::FileChooser& chosen)
                          {
                              if (dialog != nullptr && chosen.getResult() != juce::File())
                                  dialog->setArtworkFrom (chosen.getResult());
                          });
}

void RecordDetails::setArtworkFrom (const juce::File& picture)
{
    if (recording == nullptr)
        return;

    recording->setArtwork (picture);
    updateArtwork();
}

juce::TextButton& RecordDetails::getButton (const juce::String& text)
{
    for (auto* button : { &openButton, &soundcloudButton, &dailymotionButton, &youtubeButton })
        if (button->getButtonText() == text)
            return *button;

    return openButton;
}

void RecordDetails::labelTextChanged (juce::Label* label)
{
    if (label == &titleLabel && recording != nullptr)
        recording->setName (titleLabel.getText(), true);
}

void RecordDetails::textEditorFocusLost (juce::TextEditor&)
{
    keepDescription();
}

void RecordDetails::keepDescription()
{
    if (recording != nullptr)
        recording->setDescriptionText (descriptionEditor.getText(), true);
}

void RecordDetails::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
    {
        if (recording != nullptr)
            juce::File (recording->getFilePath()).revealToUser();
    }
    else if (button == &soundcloudButton)
        prepareUpload ("SoundCloud");
    else if (button == &dailymotionButton)
        prepareUpload ("Dailymotion");
    else if (button == &youtubeButton)
        prepareUpload ("Youtube");
}

remote_media::RecordingFacts RecordDetails::getRecordingFacts() const
{
    if (recording == nullptr)
        return {};

    return { recording->getName(), descriptionEditor.getText(), recording->getFilePath(), recording->getArtworkFile (false),
             recording->getDuration() };
}

void RecordDetails::prepareUpload (const juce::String& siteName)
{
    if (recording == nullptr)
        return;

    // What the user typed so far goes with the upload, and into the library.
    keepDescription();
    remote_media::UploadPreparation (productTag).upload (getRecordingFacts(), siteName);
}

} // namespace marlowfen_engine
