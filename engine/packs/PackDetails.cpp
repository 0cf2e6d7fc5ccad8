/*
 * Shows one pack in an editable panel and passes each edit on to the pack object. The constructor
 * looks the pack up by id, builds the controls and then fills them; from then on the listener
 * callbacks carry values from control to pack. The session list takes the opposite path: a change
 * in the session table triggers an asynchronous update, which reloads the pack's sessions and
 * refreshes the rows. Without a pack the controls still appear, but the handlers return early and
 * the list stays empty.
 */
#include "engine/packs/PackDetails.h"

#include "engine/packs/PackChoices.h"
#include "engine/packs/PackDetailsSessionRow.h"
#include "engine/packs/PackSessionRows.h"
#include "engine/packs/PackSizeMenu.h"
#include "samples/Collection.h"

namespace marlowfen_engine
{

namespace pack_details
{
// The Colour values are ARGB, so the leading ff makes each one opaque.
const juce::Colour boxText (0xff7c7e80), panelGrey (0xff323232), placeholderGrey (0xff555555), highlight (0xff146fe1);
constexpr int simpleWidth = 640, extendedWidth = 960, height = 480, sessionRowHeight = 38;
// Indexed by PackDetails::Field, so the order must match that enum: index 2 is "About URL" and
// aboutUrl is 2. A new field needs an entry at the same position here.
const char* const fieldNames[] = { "Author", "Copyright", "About URL", "Author URL", "Video preview URL", "Audio preview URL",
                                   "Version", "Product ID" };
} // namespace pack_details

PackDetails::PackDetails (const juce::String& packIdText, bool isExtended, Setup s)
    : extended (isExtended), setup (std::move (s)), artwork ([this] { chooseArtwork(); })
{
    database = samples::Collection::getInstance()->getDatabase();
    // The id arrives as text; getLargeIntValue reads its leading digits, so " 42 " gives 42 and
    // text without a number gives 0. A null item leaves pack null for the panel's whole life.
    auto item = database != nullptr ? database->getSamplePack (packIdText.trim().getLargeIntValue()) : nullptr;

    if (item != nullptr)
        pack = std::make_unique<samples::SamplePack> (item);

    // The boxes must have their entries before showPack can select one of them.
    buildControls();
    showPack();

    if (database != nullptr)
        database->addTableListener (samples::SampleSession::tableName, this);

    // The list was constructed with this panel as its model while pack was still null, so it has
    // to ask for the row count again.
    sessionList.updateContent();
    // Setting the size runs resized(), which is why it comes after the controls are built.
    setSize (extended ? pack_details::extendedWidth : pack_details::simpleWidth, pack_details::height);
}

PackDetails::~PackDetails()
{
    // Unregister before cancelling: in the reverse order a table change arriving between the two
    // steps could trigger another update for a panel that is being destroyed.
    if (database != nullptr)
        database->removeTableListener (samples::SampleSession::tableName, this);

    cancelPendingUpdate();

    // Text fields, the user toggle and the artwork are set without an immediate flush in this
    // class, so whatever is still pending is written here.
    if (pack != nullptr)
        pack->flushPendingSave();
}

void PackDetails::addCaption (juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    PackChoices::styleCaption (caption);
    addAndMakeVisible (caption);
}

// Also registers the listener and makes the box visible. A box that is not passed through here
// neither appears nor reports a choice, as with drumQuantizeBox when drumGrids is off.
void PackDetails::styleBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::textColourId, pack_details::boxText);
    box.setColour (juce::ComboBox::arrowColourId, pack_details::boxText);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    box.addListener (this);
    addAndMakeVisible (box);
}

void PackDetails::styleDescription (juce::TextEditor& editor, const juce::String& placeholder)
{
    editor.setMultiLine (true, true);
    // Return adds a line instead of ending the edit, so these texts are stored when the focus
    // leaves the editor.
    editor.setReturnKeyStartsNewLine (true);
    editor.setColour (juce::TextEditor::backgroundColourId, pack_details::panelGrey);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor.setTextToShowWhenEmpty (placeholder, pack_details::placeholderGrey);
    editor.addListener (this);
    addAndMakeVisible (editor);
}

void PackDetails::buildControls()
{
    using namespace pack_details;
    addAndMakeVisible (artwork);
    // Editable by single or double click; the final false keeps the typed text when the focus is
    // lost, so clicking elsewhere commits the new name rather than discarding it.
    nameLabel.setEditable (true, true, false);
    PackChoices::styleName (nameLabel);
    nameLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    addCaption (bpmCaption, "BPM: ");
    bpmLabel.setColour (juce::Label::textColourId, boxText);
    bpmLabel.addListener (this);
    addAndMakeVisible (bpmLabel);

    addCaption (keyCaption, "Key: ");
    addCaption (quantizeCaption, "Quantize: ");
    PackChoices::fillKeyBox (keyBox);
    PackChoices::fillQuantizeBox (quantizeBox, false);
    // Filled even when drumGrids is off, because showPack selects an entry in it regardless.
    PackChoices::fillQuantizeBox (drumQuantizeBox, true);
    styleBox (keyBox);
    styleBox (quantizeBox);

    if (setup.drumGrids)
    {
        addCaption (drumQuantizeCaption, "Drum quantize: ");
        styleBox (drumQuantizeBox);
    }

    addCaption (descriptionCaption, juce::translate ("Description"));
    addCaption (longDescriptionCaption, juce::translate ("Long description"));
    styleDescription (shortDescription, juce::translate ("Short description"));
    styleDescription (longDescription, juce::translate ("Long description"));

    // In the simple form the publishing editors exist and receive their texts, but they are never
    // added to the panel or given a listener, so storeField is not reached for them.
    if (extended)
    {
        for (int i = 0; i < fieldCount; ++i)
        {
            addCaption (editorCaptions[i], juce::translate (fieldNames[i]));
            editors[i].setColour (juce::TextEditor::highlightColourId, highlight);
            editors[i].addListener (this);
            addAndMakeVisible (editors[i]);
        }

        addCaption (userCaption, juce::translate ("User pack"));
        userToggle.addListener (this);
        addAndMakeVisible (userToggle);
    }

    sessionList.setRowHeight (sessionRowHeight);
    sessionList.setColour (juce::ListBox::backgroundColourId, panelGrey);
    sessionList.setColour (juce::ListBox::textColourId, juce::Colours::white);
    sessionList.setColour (juce::ListBox::outlineColourId, juce::Colour (0xffff0000));
    addAndMakeVisible (sessionList);
    addButton.addListener (this);
    addAndMakeVisible (addButton);
}

// Runs once, from the constructor. Later edits are not read back through here, so a handler that
// alters what was typed has to update its own control.
void PackDetails::showPack()
{
    if (pack == nullptr)
        return;

    auto& lookups = *samples::Collection::getInstance();
    nameLabel.setText (pack->getName(), juce::dontSendNotification);
    bpmLabel.setText (PackChoices::bpmText (pack->getBpm()), juce::dontSendNotification);
    // Shown without notification: only the performer's choices are written back.
    PackChoices::selectKey (keyBox, lookups.getSampleKeyName ((int) pack->getKeyId()), juce::dontSendNotification);
    PackChoices::selectQuantize (quantizeBox, pack->getQuantize(), juce::dontSendNotification);
    PackChoices::selectQuantize (drumQuantizeBox, pack->getDrumQuantize(), juce::dontSendNotification);
    // The false argument suppresses the editor's text-change message.
    shortDescription.setText (pack->getShortDescription(), false);
    longDescription.setText (pack->getLongDescription(), false);
    refreshArtwork();

    // The pack stores an author id while the editor shows the name; storeField makes the reverse
    // lookup.
    editors[author].setText (lookups.getAuthorName ((int) pack->getAuthorId()), false);
    editors[copyright].setText (pack->getCopyright(), false);
    editors[aboutUrl].setText (pack->getAboutUrl(), false);
    editors[authorUrl].setText (pack->getAuthorUrl(), false);
    editors[videoPreviewUrl].setText (pack->getVideoPreviewUrl(), false);
    editors[audioPreviewUrl].setText (pack->getAudioPreviewUrl(), false);
    editors[version].setText (juce::String (pack->getVersion()), false);
    editors[productId].setText (pack->getProductId(), false);
    userToggle.setToggleState (pack->isUser(), juce::dontSendNotification);
}

void PackDetails::refreshArtwork()
{
    if (pack != nullptr)
        artwork.setArtworkFile (pack->getArtworkFile (true));
}

void PackDetails::labelTextChanged (juce::Label* label)
{
    if (pack == nullptr)
        return;

    // One listener serves both labels, so they are told apart by address.
    if (label == &nameLabel)
    {
        // A name equal to the pack's current one skips makeUniqueName, because the table already
        // holds that name in this pack's own row. A different name may come back altered, hence
        // the label is set again below.
        const auto typed = nameLabel.getText();
        const auto name = typed == pack->getName() || database == nullptr
                              ? typed
                              : database->makeUniqueName (samples::SamplePack::tableName, typed);
        pack->setName (name, true);
        pack->savePendingChanges();
        // With a notification, this call would enter labelTextChanged again.
        nameLabel.setText (name, juce::dontSendNotification);
    }
    else if (label == &bpmLabel)
    {
        // Parsing takes the leading number: "120.5 bpm" stores 120.5, and text that starts with no
        // number stores 0.
        pack->setBpm (bpmLabel.getText().getDoubleValue(), true);
        pack->savePendingChanges();
    }
}

// Storing on focus loss rather than on each keystroke means half-typed texts and author names do
// not reach the pack.
void PackDetails::textEditorFocusLost (juce::TextEditor& editor)
{
    if (pack != nullptr)
        storeField (editor);
}

// Finds the field by the editor's address and sets it on the pack. An author that is blank after
// trimming becomes noAuthor without a lookup, so "  " clears the author. The version is parsed as
// a number: "1.2b" stores 1.2.
void PackDetails::storeField (juce::TextEditor& editor)
{
    const auto text = editor.getText();

    if (&editor == &shortDescription)
        pack->setShortDescription (text, true);
    else if (&editor == &longDescription)
        pack->setLongDescription (text, true);
    else if (&editor == &editors[author])
        pack->setAuthorId (text.trim().isEmpty() ? PackChoices::noAuthor : samples::Collection::getInstance()->getAuthorId (text.trim()), true);
    else if (&editor == &editors[copyright])
        pack->setCopyright (text, true);
    else if (&editor == &editors[aboutUrl])
        pack->setAboutUrl (text, true);
    else if (&editor == &editors[authorUrl])
        pack->setAuthorUrl (text, true);
    else if (&editor == &editors[videoPreviewUrl])
        pack->setVideoPreviewUrl (text, true);
    else if (&editor == &editors[audioPreviewUrl])
        pack->setAudioPreviewUrl (text, true);
    else if (&editor == &editors[version])
        pack->setVersion (text.getDoubleValue(), true);
    else if (&editor == &editors[productId])
        pack->setProductId (text, true);
}

void PackDetails::comboBoxChanged (juce::ComboBox* box)
{
    if (pack == nullptr)
        return;

    // The entry's index is used directly as the key id, so the third entry stores 2 and the order
    // of entries must follow the ids. With nothing selected the index is -1, which jmax turns into
    // 0.
    if (box == &keyBox)
        pack->setKeyId (juce::jmax (0, keyBox.getSelectedItemIndex()), true);
    else if (box == &quantizeBox)
        pack->setQuantize (PackChoices::quantizeOf (quantizeBox), true);
    else if (box == &drumQuantizeBox)
        pack->setDrumQuantize (PackChoices::quantizeOf (drumQuantizeBox), true);

    pack->flushPendingSave();
}

void PackDetails::buttonClicked (juce::Button* button)
{
    if (pack == nullptr)
        return;

    if (button == &userToggle)
    {
        pack->setIsUser (userToggle.getToggleState(), true);
    }
    else if (button == &addButton)
    {
        // The menu returns at once and reports later. forComponent takes a function without
        // captures and tracks the panel, passing null if it was deleted while the menu was open.
        buildAddMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (addButton),
                                      juce::ModalCallbackFunction::forComponent<PackDetails> (
                                          [] (int result, PackDetails* panel) {
                                              if (panel != nullptr)
                                                  panel->addSessionFromMenu (result);
                                          },
                                          this));
    }
}

juce::PopupMenu PackDetails::buildAddMenu() const
{
    return PackSizeMenu::buildAddMenu (pack.get(), setup.videoProduct);
}

void PackDetails::addSessionFromMenu (int result)
{
    // JUCE reports 0 when the menu is dismissed without a choice.
    if (result == 0)
        return;

    // Sizes in this menu are decoded with offset 0, whereas the session rows decode theirs with
    // offsets of their own.
    createSession (PackSizeMenu::columnsOf (result, 0), PackSizeMenu::rowsOf (result, 0));
    sessionList.updateContent();
}

juce::int64 PackDetails::createSession (int columns, int rows)
{
    if (pack == nullptr || database == nullptr || columns <= 0 || rows <= 0)
        return -1;

    // Both sizes are positive here, and drumGrids from the setup goes along with the new session.
    const auto id = PackSessionRows::add (*database, pack->getId(), columns, rows, false, setup.drumGrids);
    // getNumRows counts the pack's loaded sessions, so they are reloaded before the caller
    // refreshes the list.
    pack->loadSessions (false);
    return id;
}

void PackDetails::chooseArtwork()
{
    if (pack == nullptr)
        return;

    auto apply = [this] (const juce::File& file)
    {
        // A cancelled file chooser yields an empty File, which fails existsAsFile and leaves the
        // artwork unchanged.
        if (pack == nullptr || ! file.existsAsFile())
            return;

        pack->setArtwork (file, true);
        pack->scheduleSave();
        refreshArtwork();
    };

    // A supplied picker replaces the file chooser entirely. The return matters, because apply has
    // been moved from and must not be used below.
    if (setup.choosePicture)
    {
        setup.choosePicture (std::move (apply));
        return;
    }

    // Kept in a member because launchAsync returns immediately and the chooser object must live
    // until the dialog has finished.
    chooser = std::make_unique<juce::FileChooser> (juce::translate ("Please select a new recording artwork"),
                                                   juce::File::getSpecialLocation (juce::File::userPicturesDirectory),
                                                   "*.png;*.jpg");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [apply] (const juce::FileChooser& chosen) { apply (chosen.getResult()); });
}

int PackDetails::getNumRows()
{
    return pack != nullptr ? pack->getNumSessions() : 0;
}

// JUCE hands back the component used earlier for this slot, and the list owns whatever is
// returned. A component of another type must be deleted here, since the list no longer tracks it
// once a different one is returned.
juce::Component* PackDetails::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* sessionRow = dynamic_cast<PackDetailsSessionRow*> (existing);

    if (sessionRow == nullptr)
    {
        delete existing;
        sessionRow = new PackDetailsSessionRow (setup.videoProduct, setup.ask);
    }

    // The list can ask for rows past the last session to fill its visible area. Those get null
    // items and show as blank rows.
    auto* session = pack != nullptr && row >= 0 && row < pack->getNumSessions() ? pack->getSession (row) : nullptr;
    // Items are passed instead of the pack's own objects; the row wraps them itself and keeps no
    // pointer into the pack's session list.
    sessionRow->setSession (session != nullptr ? pack->getItem() : nullptr, session != nullptr ? session->getItem() : nullptr);
    return sessionRow;
}

void PackDetails::tableChanged (int, const juce::String&, const juce::String& tableName, juce::int64)
{
    // May run off the message thread, so it touches neither pack nor controls. Several changes in
    // quick succession merge into one update. The row id is not examined, so a session change in
    // another pack causes a reload as well.
    if (tableName == samples::SampleSession::tableName)
        triggerAsyncUpdate();
}

// Reloading comes first because updateContent asks getNumRows and refreshComponentForRow for the
// new state.
void PackDetails::handleAsyncUpdate()
{
    if (pack != nullptr)
        pack->loadSessions (false);

    sessionList.updateContent();
    sessionList.repaint();
}

void PackDetails::resized()
{
    const int W = getWidth(), H = getHeight();
    // The lines beside the 140 pixel artwork share its height: name, BPM, key and quantize get 35
    // each, and with the drum line they get 28 each.
    const int d = setup.drumGrids ? juce::roundToInt (140.0 / 5.0) : juce::roundToInt (140.0 / 4.0);
    const int g = juce::roundToInt (1.5 * drumQuantizeCaption.getFont().getStringWidthFloat ("Drum quantize: "));
    // Right edge of the main part. At the extended width of 960 this is 640, equal to the simple
    // width, so the main part looks the same in both forms.
    const int b = extended ? W * 4 / 6 : W;

    // The 60 is three gaps of 20: above the list, between list and button, and below the button.
    // With H = 480 and d = 35 the list ends at 405 and the button spans 425 to 460.
    sessionList.setBounds (20, 20, 120, H - d - 60);
    addButton.setBounds (20, sessionList.getBottom() + 20, 120, d);
    artwork.setBounds (160, 20, 140, 140);
    nameLabel.setFont (juce::Font ((float) d));
    nameLabel.setBounds (320, 20, b - 340, d);

    const int controlX = 320 + g + 20, controlWidth = b - controlX - 20;
    juce::Label* captions[] = { &bpmCaption, &keyCaption, &quantizeCaption, &drumQuantizeCaption };
    juce::Component* controls[] = { &bpmLabel, &keyBox, &quantizeBox, &drumQuantizeBox };

    for (int i = 0; i < 4; ++i)
    {
        const int y = (i + 1) * d + 20;
        captions[i]->setBounds (320, y, g, d);
        controls[i]->setBounds (i == 0 ? juce::Rectangle<int> (controlX, y, controlWidth, d)
                                       : juce::Rectangle<int> (controlX, y + 2, controlWidth, d - 4));
    }

    // Each description block, caption included, gets half of the height left after 180 above, 20
    // between and 20 below. With H = 480, D is 130: the blocks span 180 to 310 and 330 to 460.
    const int D = juce::roundToInt ((H - 220) * 0.5), descriptionWidth = b - 20 - 160;
    descriptionCaption.setBounds (160, 180, descriptionWidth, d);
    shortDescription.setBounds (160, 180 + d, descriptionWidth, D - d);
    longDescriptionCaption.setBounds (160, D + 200, descriptionWidth, d);
    longDescription.setBounds (160, D + 200 + d, descriptionWidth, D - d);

    if (! extended)
        return;

    // The extra column gives about two fifths to captions. For W = 960: X = 640, I = 128, x = 788
    // and w = 152, so the editors end at 940 and leave a margin of 20.
    const int X = longDescription.getRight() + 20, I = ((W - X) / 5) * 2, x = X + I + 20, w = W - X - I - 40;
    userCaption.setBounds (X, 20, I, d);
    userToggle.setBounds (x, 22, w, d - 4);

    for (int i = 0; i < fieldCount; ++i)
    {
        const int y = 20 + (i + 1) * d;
        editorCaptions[i].setBounds (X, y, I, d);
        editors[i].setBounds (x, y + 2, w, d - 4);
    }
}

} // namespace marlowfen_engine
