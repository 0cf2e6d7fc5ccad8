/*
 * Builds and lays out the form that edits a SoundcloudUploadDetails in place. The base class gets
 * its list of parts first, then the controls are built, then they take the values the details
 * already hold.
 */
#include "remote_media/sites/SoundcloudUploadDetailsForm.h"

namespace remote_media
{

namespace soundcloud_upload_details_form
{

UploadDetailsForm::Parts parts (const SoundcloudServiceInfos& infos)
{
    UploadDetailsForm::Parts p;
    p.logoName = "soundcloudLogo";
    p.artwork = p.tracklistToggle = p.socialLink = p.titleRequired = p.followsSignIn = true;
    p.privacyItems = { "Public", "Private" };
    p.socialPage = infos.webHost + "/settings/connections";
    return p;
}

} // namespace soundcloud_upload_details_form

SoundcloudUploadDetailsForm::SoundcloudUploadDetailsForm (const SoundcloudServiceInfos& infos, SoundcloudUploadDetails& details,
                                                          AuthInfo& token)
    : UploadDetailsForm (infos, details, token, soundcloud_upload_details_form::parts (infos)), soundcloud (details)
{
    // Called here because virtual calls from the base constructor would not reach this class's
    // overrides.
    build();
    tracklistToggle.setToggleState (details.postTracklistAsComments, juce::dontSendNotification);
    // Any sharing other than "public" shows as item 2, private.
    showPrivacy (details.sharing == "public" ? 1 : 2);
}

void SoundcloudUploadDetailsForm::layOut (int w, int h)
{
    layOutHeader (w, 55);
    layOutArtwork();
    titleEditor.setBounds (90, 214, w - 110, 20);
    tagsEditor.setBounds (90, 240, w - 110, 34);
    descriptionEditor.setBounds (20, 286, w - 40, h - 400);
    // Toggle and box share w - 60 as two thirds and one third: w = 420 gives 240 and 120, 20
    // apart.
    auto c = (2 * w - 120) / 3;
    tracklistToggle.setBounds (20, h - 102, c, 14);
    privacyBox.setBounds (c + 40, h - 102, w - c - 60, 14);
    socialLink.setBounds (20, h - 68, w - 40, 10);
    layOutButtons (w, h - 38);
}

} // namespace remote_media
