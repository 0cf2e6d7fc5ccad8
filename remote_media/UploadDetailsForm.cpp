/*
 * Builds the upload form's controls, fills them from the details and writes each edit straight
 * back into the same object, so the result of an edit is in the details and not in the window.
 * Text changes, button clicks and a picked file each run their own handler, and every change of
 * artwork ends in refreshArtwork. That method sets the add button's visible flag, which the mouse
 * handlers read as "there is no artwork". Ok, Cancel and Logout leave through end, whose code
 * runModal returns.
 */
#include "remote_media/UploadDetailsForm.h"

#include "base/vice/PictureFromOutside.h"
#include "remote_media/ServiceInfos.h"

namespace remote_media
{

namespace upload_details_form
{

const juce::Colour hintColour (135, 135, 135);

/** The "add" picture: a plus in a rounded square; the hover form a little brighter. */
std::unique_ptr<juce::Drawable> plus (float side, juce::Colour colour)
{
    juce::Path path;
    path.addRoundedRectangle (1.0f, 1.0f, side - 2.0f, side - 2.0f, side * 0.1f);
    auto arm = side * 0.3f, centre = side * 0.5f, thick = side * 0.06f;
    path.addRectangle (centre - arm, centre - thick, arm * 2.0f, thick * 2.0f);
    path.addRectangle (centre - thick, centre - arm, thick * 2.0f, arm * 2.0f);
    // With even-odd filling, an area covered by both the square and one bar stays clear, so the
    // bars are cut out of the square. For a side of 60 each bar is 36 by 7.2.
    path.setUsingNonZeroWinding (false);
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    drawable->setFill (colour);
    return drawable;
}

/** The "remove" picture: a cross on a dark disc. */
std::unique_ptr<juce::Drawable> cross (float side, juce::Colour colour)
{
    juce::Path path;
    path.addEllipse (0.0f, 0.0f, side, side);
    juce::Path lines;
    lines.startNewSubPath (side * 0.3f, side * 0.3f);
    lines.lineTo (side * 0.7f, side * 0.7f);
    lines.startNewSubPath (side * 0.7f, side * 0.3f);
    lines.lineTo (side * 0.3f, side * 0.7f);
    // An open line has no area to cut out of the disc, so the two lines become stroke outlines
    // first, 2.16 wide for a side of 18.
    juce::PathStrokeType (side * 0.12f).createStrokedPath (lines, lines);
    path.addPath (lines);
    path.setUsingNonZeroWinding (false);
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    drawable->setFill (colour);
    return drawable;
}

void setUpEditor (juce::TextEditor& editor, const juce::String& hint, float fontHeight)
{
    editor.setFont (juce::Font (fontHeight));
    editor.setTextToShowWhenEmpty (hint, hintColour);
}

} // namespace upload_details_form

// infos, details and token are kept as references and must outlive the form; parts is copied. No
// child is added here, because build reaches editedTags, accountLine and layOut, and virtual calls
// from this constructor would not arrive in the derived class.
UploadDetailsForm::UploadDetailsForm (const ServiceInfos& siteInfos, UploadDetails& edited, AuthInfo& signInToken, const Parts& shown)
    : infos (siteInfos), details (edited), token (signInToken), parts (shown),
      logo (shown.logoName),
      logoutButton (juce::translate ("Logout"), {}),
      okButton (juce::translate ("Ok"), {}),
      cancelButton (juce::translate ("Cancel"), {}),
      socialLink (juce::translate ("Enable Facebook and Twitter"), juce::URL (shown.socialPage))
{
}

UploadDetailsForm::~UploadDetailsForm()
{
    if (parts.followsSignIn)
        token.removeListener (this);

    // okButton has a look of its own, so clearing the form's look would not reach it. JUCE expects
    // that no component still uses a look when it is deleted.
    okButton.setLookAndFeel (nullptr);
    trackImage.removeMouseListener (this);
    removeButton.removeMouseListener (this);
    removeChildComponent (userImage.get());
    setLookAndFeel (nullptr);
}

void UploadDetailsForm::build()
{
    namespace form = upload_details_form;
    // Set before markTitle runs, which copies outline colours from the current look into the title
    // editor, where they stay.
    setLookAndFeel (infos.accentLookAndFeel.get());
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    logo.setImage (infos.logo, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    addPart (logo, true);
    addPart (trackImage, parts.artwork);
    trackImage.addMouseListener (this, false);
    addPart (*userImage, parts.userImage);
    addPart (logoutButton, true);
    addPart (okButton, true);
    addPart (cancelButton, true);
    // These fixed names are what part searches for; the translated captions change with the
    // language.
    logoutButton.setName ("Logout");
    okButton.setName ("Ok");
    cancelButton.setName ("Cancel");
    addPart (userName, true);

    form::setUpEditor (titleEditor, juce::translate ("Title"), 15.0f);
    form::setUpEditor (tagsEditor, juce::translate ("Tags (comma separated)"), 15.0f);
    form::setUpEditor (descriptionEditor, juce::translate ("Description"), 15.0f);
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    addPart (titleEditor, true);
    addPart (tagsEditor, parts.tags);
    addPart (descriptionEditor, true);

    // A combo box keeps id 0 for "nothing selected", so item 0 gets id 1, item 1 gets id 2 and so
    // on.
    for (int i = 0; i < parts.privacyItems.size(); ++i)
        privacyBox.addItem (juce::translate (parts.privacyItems[i]), i + 1);

    addPart (privacyBox, ! parts.privacyItems.isEmpty());
    addPart (tracklistToggle, parts.tracklistToggle);

    addButton.setImages (form::plus (60.0f, juce::Colour (0xff8a8a8a)).get(), form::plus (60.0f, juce::Colour (0xffc0c0c0)).get(),
                         form::plus (60.0f, juce::Colour (0xffe0e0e0)).get());
    removeButton.setImages (form::cross (18.0f, juce::Colour (0xd0202020)).get(), form::cross (18.0f, juce::Colour (0xff000000)).get(),
                            form::cross (18.0f, juce::Colour (0xff000000)).get());
    addButton.setTooltip ("Add Image");
    removeButton.setTooltip ("Remove Image");
    removeButton.addMouseListener (this, false);
    addPart (addButton, false);
    addPart (removeButton, false);
    socialLink.setFont (juce::Font (11.0f), false, juce::Justification::centred);
    addPart (socialLink, parts.socialLink);

    // The children take the form's accent look; Ok stands out in the strong one.
    okButton.setLookAndFeel (infos.strongAccentLookAndFeel.get());

    // The details as they came; the listeners are attached afterwards.
    titleEditor.setText (details.title, false);
    descriptionEditor.setText (details.description, false);
    tagsEditor.setText (editedTags().joinIntoString (","), false);

    for (auto* editor : { &titleEditor, &tagsEditor, &descriptionEditor })
        editor->addListener (this);

    privacyBox.addListener (this);

    if (parts.artwork)
        refreshArtwork();

    showAccount (&token);
    markTitle();

    // Listening calls back at once, which shows the account again.
    if (parts.followsSignIn)
        token.addListener (this);

    // Setting the size calls resized and with it the site's layOut, so it comes after everything
    // else is in place.
    setSize (parts.size.getWidth(), parts.size.getHeight());
}

// A button gets its listener whether or not it is shown. A part that is not shown does not become
// a child here, so part does not find it.
void UploadDetailsForm::addPart (juce::Component& component, bool shown)
{
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        button->addListener (this);

    if (shown)
        addAndMakeVisible (component);
}

juce::Component* UploadDetailsForm::part (const juce::String& componentName) const
{
    for (auto* child : getChildren())
        if (child->getName() == componentName)
            return child;

    return nullptr;
}

int UploadDetailsForm::runModal()
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    // Blocks until the dialog ends, while messages still reach the handlers above. The form stays
    // owned by the caller. Closing the window by its button or Escape gives 0, which is closed.
    return juce::DialogWindow::showModalDialog (infos.name, this, nullptr, background, true, false, false);
   #else
    return closed;
   #endif
}

void UploadDetailsForm::end (int code)
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
    {
        dialog->exitModalState (code);
        setVisible (false);
    }
}

void UploadDetailsForm::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Without a required title the click does nothing and the form stays open, its title
        // outlined in red.
        if (! parts.titleRequired || details.title.isNotEmpty())
            end (ok);
    }
    else if (button == &cancelButton)
        end (cancelled);
    else if (button == &logoutButton)
        end (logout);
    else if (button == &tracklistToggle)
        tracklistToggled (tracklistToggle.getToggleState());
    else if (button == &addButton)
        chooseArtwork();
    else if (button == &removeButton)
    {
        // Both must be cleared: refreshArtwork counts either one as artwork, so a flag left set
        // would bring the default picture back.
        details.useDefaultArtwork = false;
        details.artwork = {};
        refreshArtwork();
    }
}

void UploadDetailsForm::chooseArtwork()
{
    // launchAsync returns before the user has picked a file, and the chooser must live until then,
    // so it is a member.
    chooser = std::make_unique<juce::FileChooser> ("Choose file", juce::File(), "*.png;*.jpg;*.jpeg;", true);
    // Becomes null if the form is deleted while the chooser is open. Cancelling gives an empty
    // File, and the artwork then stays as it was.
    juce::Component::SafePointer<UploadDetailsForm> form (this);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [form] (const juce::FileChooser& chosen)
                          {
                              if (form != nullptr && chosen.getResult() != juce::File())
                                  form->takeArtworkFrom (chosen.getResult());
                          });
}

void UploadDetailsForm::takeArtworkFrom (const juce::File& file)
{
    // The old picture is overwritten before the new one is checked, so a failed load loses it.
    // useDefaultArtwork changes only for a valid picture.
    details.artwork = vice::loadPictureFileFromOutside (file);

    if (details.artwork.isValid())
    {
        cropToCentredSquare (details.artwork);
        details.useDefaultArtwork = false;
    }

    refreshArtwork();
}

void UploadDetailsForm::refreshArtwork()
{
    bool hasArtwork = details.artwork.isValid() || details.useDefaultArtwork;
    addButton.setVisible (! hasArtwork);

    if (! hasArtwork)
    {
        stopTimer();
        removeButton.setVisible (false);
    }

    // The default picture wins when both are set; with neither, the null image empties the view.
    trackImage.setImage (details.useDefaultArtwork ? getDefaultArtwork (true) : details.artwork);
}

void UploadDetailsForm::mouseEnter (const juce::MouseEvent& event)
{
    // Enter events come from the form itself as well as from the children it listens to, so the
    // source is checked.
    if (addButton.isVisible() || (event.eventComponent != &trackImage && event.eventComponent != &removeButton))
        return;

    stopTimer();
    removeButton.setVisible (true);
}

// Going from the picture to the remove button in its corner leaves the picture first. The 200 ms
// delay gives mouseEnter time to cancel the hiding, or the button would vanish under the pointer.
void UploadDetailsForm::mouseExit (const juce::MouseEvent& event)
{
    if (! addButton.isVisible() && (event.eventComponent == &trackImage || event.eventComponent == &removeButton))
        startTimer (200);
}

void UploadDetailsForm::timerCallback()
{
    // A juce::Timer repeats until it is stopped, and one hiding is enough.
    stopTimer();
    removeButton.setVisible (false);
}

void UploadDetailsForm::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &titleEditor)
    {
        details.title = editor.getText();
        markTitle();
    }
    else if (&editor == &descriptionEditor)
        details.description = editor.getText();
    else if (&editor == &tagsEditor)
    {
        auto text = editor.getText();
        auto pieces = text.isEmpty() ? juce::StringArray() : juce::StringArray::fromTokens (text, ",", {});
        auto kept = limitUserTags (pieces, details.maxTags, details.fixedTags.size());

        // When limitUserTags dropped some tags, the field is rewritten to match what is stored: of
        // six typed and five kept, five remain visible. Passing false keeps this handler from
        // being called again.
        if (kept.size() < pieces.size())
            editor.setText (kept.joinIntoString (","), false);

        editedTags() = kept;
    }
}

void UploadDetailsForm::markTitle()
{
    if (! parts.titleRequired)
        return;

    // The normal colour is asked of the look and not of the editor, whose own colour may still be
    // the red set here earlier. Both ids are needed because the outline has another colour while
    // the editor has the focus.
    auto& look = getLookAndFeel();

    for (auto id : { juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        titleEditor.setColour (id, details.title.isEmpty() ? juce::Colour (0xffff0000) : look.findColour (id));

    titleEditor.repaint();
}

void UploadDetailsForm::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &privacyBox)
        privacyChosen (privacyBox.getSelectedId());
}

void UploadDetailsForm::authInfoChanged (AuthInfo* signedIn)
{
    showAccount (signedIn);
}

// A null account clears both the picture's address and the name.
void UploadDetailsForm::showAccount (AuthInfo* signedIn)
{
    userImage->setURL (juce::URL (signedIn != nullptr ? signedIn->getUserPictureUrl() : juce::String()), {});
    userName.setText (signedIn != nullptr ? accountLine (signedIn->getUserName()) : juce::String(), juce::sendNotification);
}

void UploadDetailsForm::resized()
{
    layOut (getWidth(), getHeight());
}

void UploadDetailsForm::paint (juce::Graphics& g)
{
    paintBackground (g);
}

void UploadDetailsForm::layOutHeader (int w, int userNameX)
{
    logo.setBounds (60, 30, 180, 104);
    userImage->setBounds (20, 174, 30, 30);
    // At width 300 and x 20 the name is 200 wide and ends at 220, where Logout begins; at x 60 it
    // is 155 wide and ends 5 pixels before it.
    userName.setBounds (userNameX, 174, w - userNameX - (userNameX == 20 ? 80 : 85), 30);
    logoutButton.setBounds (w - 80, 174, 60, 20);
}

void UploadDetailsForm::layOutArtwork()
{
    trackImage.setBounds (20, 214, 60, 60);
    addButton.setBounds (20, 214, 60, 60);
    // Its right and bottom edges, 80 and 274, are those of the picture.
    removeButton.setBounds (62, 256, 18, 18);
}

void UploadDetailsForm::layOutButtons (int w, int y)
{
    // A width of 300 gives b = 120: Ok covers 20 to 140 and Cancel 160 to 280, with 20 left at the
    // sides and between them.
    auto b = (w - 60) / 2;
    okButton.setBounds (20, y, b, 30);
    cancelButton.setBounds (b + 40, y, b, 30);
}

void UploadDetailsForm::paintArtworkFrame (juce::Graphics& g)
{
    g.setColour (getLookAndFeel().findColour (juce::TextEditor::outlineColourId));
    // The form paints behind its children, so the line must lie outside the picture to be seen: 60
    // by 60 at (20, 214) gives a frame 62 by 62 at (19, 213).
    g.drawRect (trackImage.getBounds().expanded (1), 1);
}

} // namespace remote_media
