#include "engine/packs/NewPackDetails.h"

#include "engine/packs/PackChoices.h"
#include "engine/packs/PackCollection.h"
#include "engine/packs/PackSessionRows.h"
#include "samples/Collection.h"
#include "engine/session/Session.h"
#include "samples/SamplePack.h"

namespace marlowfen_engine
{

namespace new_pack_details
{
const juce::Colour boxText (0xff7c7e80), editorBackground (0xff323232);
constexpr int simpleWidth = 700, extendedWidth = 1000, height = 480, rowHeight = 40;
const char* const fieldNames[] = { "Author", "Copyright", "About URL", "Author URL", "Video preview URL", "Audio preview URL",
                                   "Version", "Product ID" };

samples::Database* library()
{
    return samples::Collection::getInstance()->getDatabase();
}

juce::String uniqueName (const juce::String& name)
{
    auto* database = library();
    return database != nullptr ? database->makeUniqueName (samples::SamplePack::tableName, name) : name;
}
} // namespace new_pack_details

void NewPackDetails::describeLoadedPack (const Session& session, Setup& setup)
{
    setup.bpm = session.getSamplePackBpm();
    setup.quantize = session.getSamplePackQuantize();
    setup.drumQuantize = session.getSamplePackDrumQuantize();
    const auto* pack = session.getSamplePack();

    if (pack == nullptr)
        return;

    setup.keyId = pack->getKeyId();

    // The grid of the pack's default session, else of its first.
    const samples::SampleSession* shown = pack->getNumSessions() > 0 ? pack->getSession (0) : nullptr;

    for (int i = 1; i < pack->getNumSessions(); ++i)
        if (pack->getSession (i)->isDefault())
            shown = pack->getSession (i);

    if (shown != nullptr)
    {
        setup.columns = (int) shown->getColumnCount();
        setup.rows = (int) shown->getRowCount();
    }
}

NewPackDetails::NewPackDetails (bool isExtended, Setup s) : extended (isExtended), setup (std::move (s))
{
    buildControls();
    applyDefaults();
    setSize (extended ? new_pack_details::extendedWidth : new_pack_details::simpleWidth, new_pack_details::height);
}

void NewPackDetails::addCaption (juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    PackChoices::styleCaption (caption);
    addAndMakeVisible (caption);
}

void NewPackDetails::styleBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::textColourId, new_pack_details::boxText);
    box.setColour (juce::ComboBox::arrowColourId, new_pack_details::boxText);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    box.addListener (this);
    addAndMakeVisible (box);
}

void NewPackDetails::buildControls()
{
    using namespace new_pack_details;
    nameLabel.setFont (juce::Font (40.0f));
    nameLabel.setEditable (true, true, false);
    PackChoices::styleName (nameLabel);
    nameLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    addCaption (sizeCaption, "Size: ");
    addCaption (byCaption, "X");
    byCaption.setJustificationType (juce::Justification::centred);
    addCaption (bpmCaption, "BPM: ");
    bpmLabel.setColour (juce::Label::textColourId, boxText);
    addAndMakeVisible (bpmLabel);
    addCaption (keyCaption, "Key: ");
    addCaption (quantizeCaption, "Quantize: ");

    for (auto* box : { &columnsBox, &rowsBox })
        for (int side = 1; side <= PackChoices::largestGridSide (setup.videoProduct); ++side)
            box->addItem (juce::String (side), side);

    PackChoices::fillKeyBox (keyBox);
    PackChoices::fillQuantizeBox (quantizeBox, false);
    PackChoices::fillQuantizeBox (drumQuantizeBox, true);

    for (auto* box : { &columnsBox, &rowsBox, &keyBox, &quantizeBox })
        styleBox (*box);

    if (setup.drumGrids)
    {
        addCaption (drumQuantizeCaption, "Drum quantize: ");
        styleBox (drumQuantizeBox);
    }

    if (extended)
    {
        for (int i = 0; i < fieldCount; ++i)
        {
            addCaption (editorCaptions[i], juce::translate (fieldNames[i]));
            editors[i].setColour (juce::TextEditor::backgroundColourId, editorBackground);
            addAndMakeVisible (editors[i]);
        }

        addCaption (userCaption, juce::translate ("User pack"));
        addAndMakeVisible (userToggle);
    }

    okButton.setButtonText (juce::translate ("Ok"));
    cancelButton.setButtonText (juce::translate ("Cancel"));

    for (auto* button : { (juce::Button*) &okButton, (juce::Button*) &cancelButton, (juce::Button*) &userToggle })
        button->addListener (this);

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (preview);
}

void NewPackDetails::applyDefaults()
{
    const auto name = new_pack_details::uniqueName ("New pack");
    nameLabel.setText (name, juce::dontSendNotification);

    const auto columns = setup.columns > 0 ? setup.columns : 8, rows = setup.rows > 0 ? setup.rows : 8;
    columnsBox.setSelectedId (columns, juce::sendNotificationAsync);
    rowsBox.setSelectedId (rows, juce::sendNotificationAsync);
    preview.setGrid (columns, rows);

    bpmLabel.setText (PackChoices::bpmText (setup.bpm > 0.0 ? setup.bpm : 120.0), juce::dontSendNotification);
    PackChoices::selectKey (keyBox, samples::Collection::getInstance()->getSampleKeyName ((int) setup.keyId));
    PackChoices::selectQuantize (quantizeBox, setup.quantize);
    PackChoices::selectQuantize (drumQuantizeBox, setup.drumQuantize);

    auto* database = new_pack_details::library();
    productIdText = database != nullptr ? PackCollection::makeProductId (*database, name, "com.zentrova.user.") : juce::String();
    editors[author].setText (extended ? setup.author : juce::String(), false);
    editors[version].setText ("1", false);
    editors[productId].setText (productIdText, false);
    userToggle.setToggleState (true, juce::dontSendNotification);
}

juce::int64 NewPackDetails::createPack()
{
    auto* database = new_pack_details::library();

    if (database == nullptr)
        return -1;

    auto& lookups = *samples::Collection::getInstance();
    const auto columns = columnsBox.getSelectedId(), rows = rowsBox.getSelectedId();
    const auto authorName = editors[author].getText().trim();
    const auto keyName = keyBox.getText();
    const auto pack = database->insertOrFail (
        samples::SamplePack::tableName,
        { { "name", new_pack_details::uniqueName (nameLabel.getText()) },
          { "bpm", bpmLabel.getText().getDoubleValue() },
          { "keyId", keyName.isEmpty() || keyName == "-" ? (juce::int64) 0 : lookups.getSampleKeyId (keyName) },
          { "quantize", PackChoices::quantizeOf (quantizeBox) },
          { "drumQuantize", PackChoices::quantizeOf (drumQuantizeBox) },
          { "authorId", authorName.isEmpty() ? PackChoices::noAuthor : lookups.getAuthorId (authorName) },
          { "copyright", editors[copyright].getText() },
          { "aboutUrl", editors[aboutUrl].getText() },
          { "authorUrl", editors[authorUrl].getText() },
          { "videoPreviewUrl", editors[videoPreviewUrl].getText() },
          { "audioPreviewUrl", editors[audioPreviewUrl].getText() },
          { "version", editors[version].getText().getIntValue() },
          { "isUser", userToggle.getToggleState() },
          { "productId", extended ? editors[productId].getText() : productIdText } });

    if (pack < 0 || columns <= 0 || rows <= 0
        || PackSessionRows::add (*database, pack, columns, rows, true, setup.drumGrids) < 0)
        return -1;

    if (setup.loadPack)
        setup.loadPack (pack);

    return pack;
}

void NewPackDetails::labelTextChanged (juce::Label* label)
{
    if (label == &nameLabel)
        nameLabel.setText (new_pack_details::uniqueName (nameLabel.getText()), juce::dontSendNotification);
}

void NewPackDetails::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &columnsBox || box == &rowsBox)
        preview.setGrid (columnsBox.getSelectedId(), rowsBox.getSelectedId());
}

void NewPackDetails::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        createPack();
        close();
    }
    else if (button == &cancelButton)
    {
        close();
    }
}

void NewPackDetails::close()
{
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

void NewPackDetails::visibilityChanged()
{
    if (isShowing())
        nameLabel.grabKeyboardFocus();
}

void NewPackDetails::parentHierarchyChanged()
{
    visibilityChanged();
}

void NewPackDetails::resized()
{
    using new_pack_details::rowHeight;
    const int W = getWidth(), H = getHeight();
    const int a = extended ? W - 390 : W - 40, c = juce::roundToInt (a * 0.5), d = a - c, e = d - 20;
    const int f = juce::roundToInt (e * 0.5), g = (e - f) / 3;

    preview.setBounds (d + 40, 20, c - 20, H - 40);
    nameLabel.setBounds (20, 20, e, rowHeight);
    sizeCaption.setBounds (d + 40, 20, f, rowHeight);
    columnsBox.setBounds (d + 40 + f, 20, g, rowHeight);
    byCaption.setBounds (d + 40 + f + g, 20, g, rowHeight);
    rowsBox.setBounds (d + 40 + f + 2 * g, 20, g, rowHeight);

    bpmCaption.setBounds (20, 60, f, rowHeight);
    bpmLabel.setBounds (f + 40, 60, e - f, rowHeight);
    keyCaption.setBounds (20, 100, f, rowHeight);
    keyBox.setBounds (f + 40, 102, e - f, 36);
    quantizeCaption.setBounds (20, 140, f, rowHeight);
    quantizeBox.setBounds (f + 40, 142, e - f, 36);
    drumQuantizeCaption.setBounds (20, 180, f, rowHeight);
    drumQuantizeBox.setBounds (f + 40, 182, e - f, 36);

    if (extended)
    {
        const int m = W - a - 60, o = (m / 5) * 2;
        userCaption.setBounds (a + 60, 20, o, rowHeight);
        userToggle.setBounds (a + o + 80, 22, 36, 36);

        for (int i = 0; i < fieldCount; ++i)
        {
            const int y = 60 + rowHeight * i;
            editorCaptions[i].setBounds (a + 60, y, o, rowHeight);
            editors[i].setBounds (a + o + 80, y + 2, m - o - 40, 36);
        }
    }

    okButton.setBounds (W - 340, H - 60, 150, 40);
    cancelButton.setBounds (W - 170, H - 60, 150, 40);
}

} // namespace marlowfen_engine
