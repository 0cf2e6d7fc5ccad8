/*
 * Keeps creating, connecting and redirect handling apart, so a caller can hold the stream before
 * connecting it, or read a redirect's target and decide on it first.
 */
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

    // False keeps the URL's parameters out of the request body, which makes this a GET.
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

juce::URL findRedirectTarget (const juce::URL& asked, juce::WebInputStream& answered)
{
    const auto status = answered.getStatusCode();
    const auto location = answered.getResponseHeaders().getValue ("Location", {}).trim();

    // A 304 answer lies in this range but normally carries no Location, so it yields an empty URL
    // too.
    if (status < 300 || status >= 400 || location.isEmpty())
        return {};

    if (! location.startsWithChar ('/'))
        return juce::URL (location);

    // getPort() is 0 when the URL names no port. Asked on port 8080, a location of "/b" gives the
    // same scheme and host, then ":8080/b"; the asked path is dropped.
    const auto port = asked.getPort();
    return juce::URL (asked.getScheme() + "://" + asked.getDomain() + (port > 0 ? ":" + juce::String (port) : juce::String()) + location);
}

} // namespace vice
