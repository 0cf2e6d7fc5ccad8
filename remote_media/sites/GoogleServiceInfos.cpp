#include "remote_media/sites/GoogleServiceInfos.h"

namespace remote_media
{

GoogleServiceInfos::GoogleServiceInfos (const juce::StringPairArray& configuration, const juce::String& siteName, juce::Colour accent,
                                        const juce::String& clientIdKey, const juce::String& clientSecretKey)
    : ServiceInfos (configuration, siteName, accent, false, clientIdKey, clientSecretKey)
{
    auto accounts = host (configuration, "ACCOUNTS", "https://accounts.google.com");
    authorizationEndpoint = accounts + "/o/oauth2/auth";
    tokenEndpoint = accounts + "/o/oauth2/token";
    revokeEndpoint = accounts + "/o/oauth2/revoke";
}

} // namespace remote_media
