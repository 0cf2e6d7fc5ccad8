#pragma once

#include "remote_media/AccentLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace remote_media
{

class AuthInfo;

/** The profile of a signed-in account; all fields empty when none could be read. */
struct UserProfile
{
    juce::String id, name, pictureUrl;
    juce::NamedValueSet properties;

    bool isEmpty() const { return id.isEmpty() && name.isEmpty() && pictureUrl.isEmpty() && properties.isEmpty(); }
};

/** How one site looks and how to sign in to it: names, pictures, colours and window looks, the
    OAuth client (a public client: its secret, where the site gives one, is configuration and no
    secret), the sign-in addresses, and the request that reads the account's profile. Built from
    the service configuration set; fixed afterwards, so any thread may read it. Its hosts are the
    only ones the web requests send credentials to. */
class ServiceInfos
{
public:
    virtual ~ServiceInfos() = default;

    /** Any thread but the message thread (it blocks on one request). Null never; an empty profile
        when none could be read. */
    virtual std::unique_ptr<UserProfile> fetchUserProfile (AuthInfo& token) const = 0;

    /** Extra parameters of the authorization address (after client, redirect, type, scope, state
        and the code challenge), in order. */
    virtual juce::StringPairArray getExtraAuthorizationParameters() const { return {}; }

    juce::String name;
    juce::Image logo, darkIcon, lightIcon;
    std::unique_ptr<AccentLookAndFeel> accentLookAndFeel;
    std::unique_ptr<StrongAccentLookAndFeel> strongAccentLookAndFeel;
    juce::Colour accentColour, textColour { 0xff555555 };
    juce::String clientId, clientSecret;
    /** The path of the loopback redirect for this site, "<site>/". */
    juce::String redirectPath;
    juce::String scope;
    juce::String authorizationEndpoint, tokenEndpoint, revokeEndpoint;

protected:
    /** Reads the credentials under the two keys (without regard to case; missing: empty). */
    ServiceInfos (const juce::StringPairArray& configuration, const juce::String& siteName, juce::Colour accent,
                  bool accentWithTextColour, const juce::String& clientIdKey, const juce::String& clientSecretKey);

    /** The site's host of that kind: the published one, unless the configuration set names another
        under "<SITE>_<KIND>_HOST" (a private installation, the tests' stand-ins). Every host read
        here may receive the account's credentials. */
    juce::String host (const juce::StringPairArray& configuration, const juce::String& kind, const juce::String& published) const;

    /** The picture a site shows for itself, drawn in its colour. */
    juce::Image drawBadge (int width, int height, bool lightGlyph) const;

    /** One GET of the profile address with the token in an Authorization header; void on failure. */
    static juce::var requestProfile (const juce::URL& url, const juce::String& authorization);

    static juce::String text (const juce::var& value, const char* memberName) { return value[juce::Identifier (memberName)].toString(); }
};

} // namespace remote_media
