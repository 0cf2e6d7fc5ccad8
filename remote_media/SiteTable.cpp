/*
 * Pairs the configuration key of each site with the function that builds its plugin; a new site
 * needs its header and a row here.
 */
#include "remote_media/ServiceManager.h"
#include "remote_media/sites/DailymotionService.h"
#include "remote_media/sites/FacebookService.h"
#include "remote_media/sites/MixcloudService.h"
#include "remote_media/sites/SoundcloudService.h"
#include "remote_media/sites/YoutubeService.h"

namespace remote_media
{

const std::vector<SiteEntry>& ServiceManager::getSiteTable()
{
    // Built on the first call and kept, so the returned reference stays valid; no plugin is made
    // until a row's function is called.
    static const std::vector<SiteEntry> table {
        { "SOUNDCLOUD_ENABLED", &makeServicePlugin<SoundcloudService> },
        { "MIXCLOUD_ENABLED", &makeServicePlugin<MixcloudService> },
        { "YOUTUBE_ENABLED", &makeServicePlugin<YoutubeService> },
        { "DAILYMOTION_ENABLED", &makeServicePlugin<DailymotionService> },
        { "FACEBOOK_ENABLED", &makeServicePlugin<FacebookService> },
    };
    return table;
}

} // namespace remote_media
