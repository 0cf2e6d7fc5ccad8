#pragma once

#include "remote_media/ServiceInfos.h"

namespace remote_media
{

/** The sign-in addresses of the Google accounts service, shared by the sites that use it. */
class GoogleServiceInfos : public ServiceInfos
{
protected:
    GoogleServiceInfos (const juce::StringPairArray& configuration, const juce::String& siteName, juce::Colour accent,
                        const juce::String& clientIdKey, const juce::String& clientSecretKey);
};

} // namespace remote_media
