#pragma once

#include "remote_media/FormRequest.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace remote_media
{

/** The web requests of the upload sites. Every one is HTTPS, follows the web policy, blocks its
    calling thread until it is done (any thread may call them), and never throws: a request that
    cannot be made gives empty text, a void value, null or false. */

constexpr int requestConnectTimeoutMs = 5000;
constexpr int downloadConnectTimeoutMs = 30000;

enum class StreamKind { plain = 0, seekable = 1 };

/** How a request ended, for callers that must tell a cancel from a failure. */
enum class RequestOutcome { completed, failed, cancelled };

/** A GET stream of the address (owned by the caller), or null. retryMode: 0 one attempt; 1 two;
    2 up to five, pausing 200 ms doubled after each failure; 3 up to five, pausing 400 ms more each
    time; 2 and 3 stop once the pauses reach 5 s. The status code and the answer's headers go to
    the pointers that are given. */
juce::InputStream* openStream (const juce::URL& url, StreamKind kind, int retryMode, const juce::String& extraHeaders,
                               int* statusCode, juce::StringPairArray* responseHeaders);

/** Upload progress: bytes sent and total; false stops the sending. */
using UploadProgressCallback = std::function<bool (juce::int64 sent, juce::int64 total)>;

/** Sends the request ("POST" and "PUT" with a body, anything else as a GET) and returns the whole
    answer as text, whatever its status; empty when no answer came, when it was longer than the
    policy's limit or was cancelled. */
juce::String sendRequest (FormRequest& request, UploadProgressCallback progress, const juce::String& extraHeaders,
                          const juce::String& contentType, const juce::String& method, bool parametersInBody,
                          bool forceMultipart, juce::StringPairArray* responseHeaders, RequestOutcome* outcome = nullptr,
                          int* statusCode = nullptr);

/** sendRequest without files, progress or headers out. */
juce::String postRequest (const juce::URL& url, const juce::String& extraHeaders, const juce::String& contentType,
                          bool usePost, bool parametersInBody);

/** postRequest's answer as JSON: void when empty, malformed, or nested too deep. */
juce::var postRequestAsJSON (const juce::URL& url, const juce::String& extraHeaders, const juce::String& contentType,
                             bool usePost, bool parametersInBody);

/** The answer of the address as text, parameters in the query (GET) or the body (POST). */
juce::String getRequest (const juce::URL& url, bool usePost);

/** Downloads the address into the target, replacing what was there only when the whole answer
    arrived with a success status. */
bool downloadToFile (const juce::URL& url, const juce::File& target);

} // namespace remote_media
