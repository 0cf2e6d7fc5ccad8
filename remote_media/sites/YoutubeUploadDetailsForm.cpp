/*
 * Builds and lays out the YouTube form, translating between the privacy text in the details and
 * the item ids of the privacy box. The ids count from 1, the list of texts from 0.
 */
#include "remote_media/sites/YoutubeUploadDetailsForm.h"

namespace remote_media
{

namespace youtube_upload_details_form
{

// Same order as privacyItems in parts(); changing one without the other would store a privacy the
// user did not pick.
const juce::StringArray privacies { "public", "unlisted", "private" };

UploadDetailsForm::Parts parts (const YoutubeServiceInfos& infos)
{
    UploadDetailsForm::Parts p;
    p.logoName = "youtubeLogo";
    p.socialLink = p.followsSignIn = true;
    p.privacyItems = { "Public", "Unlisted", "Private" };
    p.socialPage = infos.webHost + "/account_sharing";
    return p;
}

} // namespace youtube_upload_details_form

YoutubeUploadDetailsForm::YoutubeUploadDetailsForm (const YoutubeServiceInfos& infos, YoutubeUploadDetails& details, AuthInfo& token)
    : UploadDetailsForm (infos, details, token, youtube_upload_details_form::parts (infos)), youtube (details)
{
    build();
    auto shown = youtube_upload_details_form::privacies.indexOf (details.privacyStatus);
    // "unlisted" has index 1 and shows item 2; an unknown text has index -1 and shows item 3,
    // private.
    showPrivacy (shown < 0 ? 3 : shown + 1);
}

void YoutubeUploadDetailsForm::privacyChosen (int itemId)
{
    youtube.privacyStatus = youtube_upload_details_form::privacies[juce::jlimit (1, 3, itemId) - 1];
}

void YoutubeUploadDetailsForm::layOut (int w, int h)
{
    layOutHeader (w, 55);
    titleEditor.setBounds (20, 214, w - 40, 20);
    tagsEditor.setBounds (20, 240, w - 40, 34);
    // Ends at h - 124, 12 above the privacy box.
    descriptionEditor.setBounds (20, 286, w - 40, h - 410);
    privacyBox.setBounds (20, h - 112, w - 40, 20);
    socialLink.setBounds (20, h - 72, w - 40, 14);
    layOutButtons (w, h - 42);
}

} // namespace remote_media
