#pragma once

#include "remote_media/UploadDetailsForm.h"
#include "remote_media/sites/DailymotionServiceInfos.h"
#include "remote_media/sites/DailymotionUploadDetails.h"

namespace remote_media
{

/** Dailymotion's upload form: no artwork and no account picture, public or private. */
class DailymotionUploadDetailsForm : public UploadDetailsForm
{
public:
    DailymotionUploadDetailsForm (const DailymotionServiceInfos& infos, DailymotionUploadDetails& details, AuthInfo& token);

private:
    void privacyChosen (int itemId) override { dailymotion.privacy = itemId == 1 ? "public" : "private"; }
    void layOut (int w, int h) override;

    DailymotionUploadDetails& dailymotion;
};

} // namespace remote_media
