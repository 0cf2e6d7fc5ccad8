#include "remote_media/sites/DailymotionUploadDetailsForm.h"

namespace remote_media
{

namespace dailymotion_upload_details_form
{

UploadDetailsForm::Parts parts()
{
    UploadDetailsForm::Parts p;
    p.logoName = "logo";
    p.userImage = false;
    p.privacyItems = { "Public", "Private" };
    return p;
}

} // namespace dailymotion_upload_details_form

DailymotionUploadDetailsForm::DailymotionUploadDetailsForm (const DailymotionServiceInfos& infos, DailymotionUploadDetails& details,
                                                            AuthInfo& token)
    : UploadDetailsForm (infos, details, token, dailymotion_upload_details_form::parts()), dailymotion (details)
{
    build();
    showPrivacy (details.privacy == "public" ? 1 : 2);
}

void DailymotionUploadDetailsForm::layOut (int w, int h)
{
    layOutHeader (w, 20);
    titleEditor.setBounds (20, 214, w - 50, 20);
    tagsEditor.setBounds (20, 240, w - 50, 34);
    descriptionEditor.setBounds (20, 286, w - 40, h - 390);
    privacyBox.setBounds (20, h - 92, w - 40, 14);
    layOutButtons (w, h - 58);
}

} // namespace remote_media
