#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

namespace maquillage
{

/** The head of one HTTP request as the script debugger's port reads it. Whoever connects to the
    port is a stranger: the head is size-capped and must be plain printable ASCII, so no byte of it
    reaches a juce::String unchecked. */
struct DebugHttpRequest
{
    enum class Status
    {
        incomplete,
        complete,
        invalid
    };

    static constexpr std::size_t maxHeadBytes = 8192;

    /** Reads the head at the start of the bytes. complete once the blank line is there (headBytes
        says where it ends); invalid for a malformed head, one with a body, or one longer than
        maxHeadBytes. */
    static Status parse (const char* data, std::size_t size, DebugHttpRequest& request);

    /** The value of the header (name in lower case); empty when absent. */
    juce::String getHeader (const juce::String& lowerCaseName) const;
    bool hasHeader (const juce::String& lowerCaseName) const;
    /** Whether the comma-separated header holds the token, ignoring case. */
    bool headerHasToken (const juce::String& lowerCaseName, const juce::String& token) const;

    juce::String method, target, version;
    std::vector<std::pair<juce::String, juce::String>> headers;
    std::size_t headBytes = 0;
};

/** What the port answers to one request: the bytes to send, and whether the connection becomes
    the debugger's WebSocket afterwards. */
struct DebugHttpReply
{
    int status = 0;
    std::string bytes;
    bool upgrade = false;
};

/** The HTTP side of the debugger's port: DevTools discovery (/json/version, /json/list) and the
    WebSocket handshake on the target's path. Only requests addressed to this machine's loopback
    name and port, from no web page (no Origin but DevTools' own), are served: a page in a browser
    must not reach the debugger through a DNS name rebound to 127.0.0.1. */
class ScriptDebugEndpoints
{
public:
    /** targetId: the unguessable part of the WebSocket path; name: the title the target shows. */
    ScriptDebugEndpoints (int port, const juce::String& targetId, const juce::String& name);

    /** A valid upgrade on the target's path is accepted even while a client is connected: the
        server gives the newer client the place. */
    DebugHttpReply answer (const DebugHttpRequest& request) const;

    /** The reply to a head that could not be read. */
    static DebugHttpReply badRequest();

    juce::String getWebSocketPath() const { return "/" + targetId; }
    juce::String getWebSocketUrl() const;

    bool isAllowedHost (const juce::String& host) const;
    static bool isAllowedOrigin (const DebugHttpRequest& request);

    /** The Sec-WebSocket-Accept value for a client's key. */
    static juce::String acceptKeyFor (const juce::String& key);

private:
    DebugHttpReply upgradeReply (const DebugHttpRequest& request) const;
    static DebugHttpReply reply (int status, const juce::String& body, const juce::String& extraHeaders = {},
                                 const juce::String& contentType = "text/plain; charset=UTF-8");
    juce::String listJson() const;
    juce::String versionJson() const;

    int port;
    juce::String targetId, name;
};

} // namespace maquillage
