#include "remote_media/ServiceManager.h"

namespace remote_media
{

const std::vector<SiteEntry>& ServiceManager::getSiteTable()
{
    // Filled in the plugin order as the site classes join.
    static const std::vector<SiteEntry> table;
    return table;
}

} // namespace remote_media
