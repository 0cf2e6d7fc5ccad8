#include "base/vice/WebRequest.h"

namespace vice
{

bool isWebURL (const juce::URL& url)
{
    const auto scheme = url.getScheme();
    return scheme.equalsIgnoreCase ("http") || scheme.equalsIgnoreCase ("https");
}

std::unique_ptr<juce::WebInputStream> createWebRequest (const juce::URL& url, const juce::String& extraHeaders,
                                                        int connectionTimeoutMs)
{
    if (! isWebURL (url))
        return {};

    auto request = std::make_unique<juce::WebInputStream> (url, false);
    request->withConnectionTimeout (connectionTimeoutMs);
    request->withNumRedirectsToFollow (5);

    if (extraHeaders.isNotEmpty())
        request->withExtraHeaders (extraHeaders);

    return request;
}

bool connectWebRequest (juce::WebInputStream& request)
{
    // An error page is no content: a 404 must not be taken for the file or picture asked for.
    return request.connect (nullptr) && ! request.isError()
        && request.getStatusCode() >= 200 && request.getStatusCode() < 300;
}

} // namespace vice
