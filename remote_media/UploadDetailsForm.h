#pragma once

#include "base/core/Ref.h"
#include "remote_media/Artwork.h"
#include "remote_media/AuthInfo.h"
#include "remote_media/TraversableTextButton.h"
#include "remote_media/TraversableTextEditor.h"
#include "remote_media/UploadDetails.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

class ServiceInfos;

/** The modal window in which the user checks a site's upload before it starts: the signed-in
    account, the title, tags and description, the privacy and the artwork; Ok, Cancel or Logout.
    It edits the site's copy of the details in place as each field changes. The sites' forms differ
    in which parts they show, how they lay them out and how the privacy reads; they tell it here.
    Message thread. */
class UploadDetailsForm : public juce::Component,
                          public AuthInfo::Listener,
                          private juce::Button::Listener,
                          private juce::TextEditor::Listener,
                          private juce::ComboBox::Listener,
                          private juce::Timer
{
public:
    enum ExitCode { closed = 0, ok = 1, cancelled = -1, logout = -2 };

    /** What a site's form shows. */
    struct Parts
    {
        juce::String logoName;
        bool artwork = false, userImage = true, tags = true, tracklistToggle = false, socialLink = false;
        /** Ok needs a title; the title's outline turns red while there is none. */
        bool titleRequired = false;
        /** The account line follows the sign-in; else it is read once. */
        bool followsSignIn = false;
        /** The privacy choices, item ids from 1; none: no privacy box. */
        juce::StringArray privacyItems;
        juce::String socialPage;
        juce::Rectangle<int> size { 300, 600 };
    };

    ~UploadDetailsForm() override;

    /** Shows the form in a modal window titled with the site's name; the exit code. */
    int runModal();

    void authInfoChanged (AuthInfo* token) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** What "add" does once the user picked a file: the picture's centred square becomes the
        artwork (an unreadable file leaves none). */
    void takeArtworkFrom (const juce::File& file);

    /** The child of that name, or null. */
    juce::Component* part (const juce::String& componentName) const;
    juce::TextEditor& getTitleEditor() noexcept { return titleEditor; }
    juce::TextEditor& getTagsEditor() noexcept { return tagsEditor; }
    juce::TextEditor& getDescriptionEditor() noexcept { return descriptionEditor; }
    juce::ComboBox& getPrivacyBox() noexcept { return privacyBox; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getLogoutButton() noexcept { return logoutButton; }
    juce::Button& getAddButton() noexcept { return addButton; }
    juce::Button& getRemoveButton() noexcept { return removeButton; }
    juce::Button& getTracklistToggle() noexcept { return tracklistToggle; }
    juce::Label& getUserName() noexcept { return userName; }
    juce::ImageComponent& getTrackImage() noexcept { return trackImage; }

protected:
    UploadDetailsForm (const ServiceInfos& infos, UploadDetails& details, AuthInfo& token, const Parts& parts);

    /** The tag list the "tags" field edits (SoundCloud keeps its own). */
    virtual juce::StringArray& editedTags() { return details.userTags; }
    /** The privacy item chosen (ids from 1). */
    virtual void privacyChosen (int) {}
    /** The toggle of the tracklist comments changed. */
    virtual void tracklistToggled (bool) {}
    /** The account line for a user name. */
    virtual juce::String accountLine (const juce::String& name) const { return name; }
    /** Places the children; w and h are the form's size. */
    virtual void layOut (int w, int h) = 0;
    /** Draws behind the children; by default nothing. */
    virtual void paintBackground (juce::Graphics&) {}
    /** Logo, account picture, account line (from x) and Logout, as the login-form sites place them. */
    void layOutHeader (int w, int userNameX);
    /** The artwork with "add" on it and "remove" in its corner, left of the title. */
    void layOutArtwork();
    /** Ok and Cancel side by side at the height. */
    void layOutButtons (int w, int y);
    /** The 1-pixel frame just outside the artwork. */
    void paintArtworkFrame (juce::Graphics&);
    /** Makes the children and fills them from the details: the last step of a site form's
        constructor, once its own parts of the form can answer. */
    void build();
    /** Selects the privacy item without telling the details. */
    void showPrivacy (int itemId) { privacyBox.setSelectedId (itemId, juce::dontSendNotification); }

    const ServiceInfos& infos;
    UploadDetails& details;
    AuthInfo& token;
    const Parts parts;

    juce::ImageComponent logo;
    juce::ImageComponent trackImage { "trackImage" };
    core::Ref<ImageURLComponent> userImage { new ImageURLComponent ("userImage") };
    TraversableTextButton logoutButton, okButton, cancelButton;
    juce::Label userName { "username" };
    TraversableTextEditor titleEditor { "title" }, tagsEditor { "tags" }, descriptionEditor { "description" };
    juce::Label trackCount;
    juce::ComboBox privacyBox { "privacy" };
    juce::ToggleButton tracklistToggle { "Post Tracklist as comments" };
    juce::DrawableButton addButton { "add", juce::DrawableButton::ImageRaw };
    juce::DrawableButton removeButton { "remove", juce::DrawableButton::ImageRaw };
    juce::HyperlinkButton socialLink;

private:
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override;

    void addPart (juce::Component& component, bool shown);
    void end (int code);
    void chooseArtwork();
    void refreshArtwork();
    void markTitle();
    void showAccount (AuthInfo* signedIn);

    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (UploadDetailsForm)
};

} // namespace remote_media
