#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace vice
{

/** Any thread. Whether the URL is http or https; the network components fetch nothing else (no local
    files, none of the other protocols libcurl knows). */
bool isWebURL (const juce::URL& url);

/** Any thread. A GET request on a web URL that follows up to 5 redirects, not yet connected: the caller
    may keep it to cancel it from another thread. Null for other URLs. */
std::unique_ptr<juce::WebInputStream> createWebRequest (const juce::URL& url, const juce::String& extraHeaders,
                                                        int connectionTimeoutMs);

/** Any thread. Connects a request; true only when it connected without error and the answer's status is
    one of 200 to 299. */
bool connectWebRequest (juce::WebInputStream& request);

/** Any thread. Where a connected request's answer redirects to (a status of 300 to 399 with a Location,
    a location starting with "/" taken on the asked URL's scheme, host and port); empty for any other
    answer. For callers that follow redirects one by one to check each. */
juce::URL findRedirectTarget (const juce::URL& asked, juce::WebInputStream& answered);

} // namespace vice
