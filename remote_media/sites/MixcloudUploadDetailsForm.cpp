/*
 * Sets up the shared upload form for Mixcloud: the constructor passes the site's options to the
 * base class and then builds the controls, and layOut places them.
 */
#include "remote_media/sites/MixcloudUploadDetailsForm.h"

namespace remote_media
{

namespace mixcloud_upload_details_form
{

UploadDetailsForm::Parts parts()
{
    UploadDetailsForm::Parts p;
    p.logoName = "mixcloudLogo";
    p.artwork = p.titleRequired = true;
    return p;
}

} // namespace mixcloud_upload_details_form

MixcloudUploadDetailsForm::MixcloudUploadDetailsForm (const MixcloudServiceInfos& infos, MixcloudUploadDetails& details, AuthInfo& token)
    : UploadDetailsForm (infos, details, token, mixcloud_upload_details_form::parts())
{
    build();
}

void MixcloudUploadDetailsForm::layOut (int w, int h)
{
    layOutHeader (w, 55);
    layOutArtwork();
    titleEditor.setBounds (90, 214, w - 110, 20);
    tagsEditor.setBounds (90, 240, w - 110, 34);
    // The height makes the box end at h - 70, which is 20 above the h - 50 passed to
    // layOutButtons.
    descriptionEditor.setBounds (20, 286, w - 40, h - 356);
    layOutButtons (w, h - 50);
}

} // namespace remote_media
