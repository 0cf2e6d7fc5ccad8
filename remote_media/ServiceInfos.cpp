#include "remote_media/ServiceInfos.h"

#include "remote_media/WebPolicy.h"
#include "remote_media/WebRequests.h"

namespace remote_media
{

ServiceInfos::ServiceInfos (const juce::StringPairArray& configuration, const juce::String& siteName, juce::Colour accent,
                            bool accentWithTextColour, const juce::String& clientIdKey, const juce::String& clientSecretKey)
    : name (siteName), accentColour (accent)
{
    accentLookAndFeel = accentWithTextColour ? std::make_unique<AccentLookAndFeel> (accent, textColour)
                                             : std::make_unique<AccentLookAndFeel> (accent);
    strongAccentLookAndFeel = std::make_unique<StrongAccentLookAndFeel> (accent, textColour);
    clientId = configuration.getValue (clientIdKey, {});
    clientSecret = configuration.getValue (clientSecretKey, {});
    redirectPath = siteName.toLowerCase() + "/";
    logo = drawBadge (180, 104, false);
    darkIcon = drawBadge (16, 16, false);
    lightIcon = drawBadge (16, 16, true);
}

juce::String ServiceInfos::host (const juce::StringPairArray& configuration, const juce::String& kind, const juce::String& published) const
{
    auto chosen = configuration.getValue (name.toUpperCase() + "_" + kind + "_HOST", published);

    if (! web_policy::isSecureAddress (chosen))
        chosen = published;

    web_policy::allowCredentialsFor (web_policy::hostOf (chosen));
    return chosen.trimCharactersAtEnd ("/");
}

juce::Image ServiceInfos::drawBadge (int width, int height, bool lightGlyph) const
{
    juce::Image badge (juce::Image::ARGB, width, height, true);
    juce::Graphics g (badge);
    g.setColour (accentColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) juce::jmin (width, height) * 0.15f);
    g.setColour (lightGlyph ? juce::Colours::white : juce::Colours::black.withAlpha (0.8f));
    g.setFont ((float) height * (width > 32 ? 0.3f : 0.8f));
    g.drawText (width > 32 ? name : name.substring (0, 1), 0, 0, width, height, juce::Justification::centred, false);
    return badge;
}

juce::var ServiceInfos::requestProfile (const juce::URL& url, const juce::String& authorization)
{
    return postRequestAsJSON (url, "Authorization: " + authorization, "application/json", false, false);
}

} // namespace remote_media
