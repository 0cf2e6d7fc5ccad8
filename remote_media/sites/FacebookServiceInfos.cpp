#include "remote_media/sites/FacebookServiceInfos.h"

#include "remote_media/AuthInfo.h"
#include "remote_media/ProgramLink.h"

namespace remote_media
{

FacebookServiceInfos::FacebookServiceInfos (const juce::StringPairArray& configuration)
    : ServiceInfos (configuration, "Facebook", juce::Colour (0xff3b5998), true, "FACEBOOK_CLIENTID", "FACEBOOK_CLIENTSECRET")
{
    webHost = host (configuration, "WEB", "https://www.facebook.com");
    playlistPage = configuration.getValue ("FACEBOOK_PLAYLIST_PAGE", "https://www.zentrova.com");
    graphHost = host (configuration, "GRAPH", "https://graph.facebook.com");
    authorizationEndpoint = webHost + "/dialog/oauth";
    tokenEndpoint = graphHost + "/oauth/access_token";
    scope = "publish_actions,email";

    accentLookAndFeel->setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey.withAlpha (0.5f));
    accentLookAndFeel->setColour (juce::TextButton::textColourOffId, textColour);
    accentLookAndFeel->setColour (juce::TextButton::textColourOnId, textColour);
}

std::unique_ptr<UserProfile> FacebookServiceInfos::fetchUserProfile (AuthInfo& token) const
{
    auto profile = std::make_unique<UserProfile>();
    auto reply = requestProfile (juce::URL (graphHost + "/me").withParameter ("fields", "id,name,picture,email"),
                                 "Bearer " + token.getAccessToken (true));

    if (! reply.isObject() || reply["error"].isObject())
        return profile;

    profile->id = text (reply, "id");
    profile->name = text (reply, "name");
    profile->properties.set ("email", text (reply, "email"));
    profile->pictureUrl = reply["picture"]["data"]["url"].toString();

    if (auto* link = getProgramLink())
    {
        link->saveSettings();
        link->setUserIdentity (profile->name, text (reply, "email"));
    }

    return profile;
}

} // namespace remote_media
