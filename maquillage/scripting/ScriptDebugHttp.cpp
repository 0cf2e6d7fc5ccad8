/*
 * Turns the first bytes a client sends into a request, and that request into the bytes to send
 * back, without touching a socket itself. The caller hands all bytes received so far to parse
 * until it no longer says incomplete, then gives a complete request to answer or takes badRequest
 * for an invalid one. answer checks method, Host and Origin before it looks at the path, and
 * yields JSON, an error or the WebSocket handshake. The juce::String work on lines and fields
 * relies on the byte check that parse makes first.
 */
#include "maquillage/scripting/ScriptDebugHttp.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace maquillage
{

namespace script_debug_http
{

// A request with a 65th header line is invalid as a whole; no header is silently dropped.
constexpr std::size_t maxHeaders = 64;

/** Printable ASCII, tabs and line ends: all a request head needs. */
bool isHeadByte (unsigned char c)
{
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\n';
}

bool isTokenChar (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || juce::String ("!#$%&'*+-.^_`|~").containsChar (c);
}

bool isToken (const juce::String& text)
{
    if (text.isEmpty())
        return false;

    for (auto c : text)
        if (! isTokenChar (c))
            return false;

    return true;
}

juce::String reasonFor (int status)
{
    switch (status)
    {
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 426: return "Upgrade Required";
        case 503: return "Service Unavailable";
        default:  return "Error";
    }
}

bool parseRequestLine (const juce::String& line, DebugHttpRequest& request)
{
    // Two spaces in a row give an empty extra token, so "GET  / HTTP/1.1" has four parts and is
    // refused.
    const auto parts = juce::StringArray::fromTokens (line, " ", {});

    if (parts.size() != 3 || ! isToken (parts[0]) || ! parts[1].startsWithChar ('/'))
        return false;

    request.method = parts[0];
    request.target = parts[1];
    request.version = parts[2];
    return request.version == "HTTP/1.1" || request.version == "HTTP/1.0";
}

bool parseHeaderLine (const juce::String& line, DebugHttpRequest& request)
{
    const auto colon = line.indexOfChar (':');

    // A position of -1 means no colon, 0 an empty name; both are malformed.
    if (colon <= 0 || request.headers.size() >= maxHeaders)
        return false;

    // Names are stored in lower case because the lookups compare them exactly.
    const auto name = line.substring (0, colon).toLowerCase();

    // The name is not trimmed: "Host : x" leaves "host " with its space, which is no token. A
    // second Host is refused because the access check must have a single value to judge.
    if (! isToken (name) || (name == "host" && request.hasHeader ("host")))
        return false;

    request.headers.emplace_back (name, line.substring (colon + 1).trim());
    return true;
}

/** The endpoints take no body: a request that announces one is refused rather than misread. */
bool announcesBody (const DebugHttpRequest& request)
{
    if (request.hasHeader ("transfer-encoding"))
        return true;

    // The value is compared as text, so only a plain "0" passes; "00" counts as a body.
    return request.hasHeader ("content-length") && request.getHeader ("content-length") != "0";
}

} // namespace script_debug_http

using namespace script_debug_http;

// Starts over from the first byte on each call, so the caller must keep the whole input until the
// head is complete. For "GET /json HTTP/1.1", "Host: localhost:9000" and the blank line, the lines
// take 18 + 2 + 20 bytes: end is 40 and headBytes 44. On invalid the request may be partly filled
// and must not be used.
DebugHttpRequest::Status DebugHttpRequest::parse (const char* data, std::size_t size, DebugHttpRequest& request)
{
    const std::string_view head (data, std::min (size, maxHeadBytes));
    const auto end = head.find ("\r\n\r\n");

    // Bytes after the head (a client's first frames) are not the head's.
    for (std::size_t i = 0; i < std::min (end, head.size()); ++i)
        if (! isHeadByte ((unsigned char) data[i]))
            return Status::invalid;

    // The blank line must lie within the first 8192 bytes. Without it, 8191 bytes may still grow
    // into a head, while 8192 cannot, which also bounds what a caller has to store.
    if (end == std::string_view::npos)
        return size >= maxHeadBytes ? Status::invalid : Status::incomplete;

    request = {};
    request.headBytes = end + 4;

    // Checked above to be ASCII: the bytes convert one for one.
    auto rest = head.substr (0, end);

    for (auto first = true;; first = false)
    {
        const auto lineEnd = rest.find ("\r\n");
        const auto bytes = rest.substr (0, lineEnd);
        const juce::String line (bytes.data(), bytes.size());

        // A lone CR or LF could be taken for a line end by one reader and not by another, and a
        // header line that starts with a blank would continue the one before. Neither is accepted.
        if (bytes.find_first_of ("\r\n") != std::string_view::npos
            || (! first && (line.startsWithChar (' ') || line.startsWithChar ('\t'))))
            return Status::invalid;

        if (! (first ? parseRequestLine (line, request) : parseHeaderLine (line, request)))
            return Status::invalid;

        // The head was cut before its final line ends, so the last line is the one without CR LF
        // after it. A request line with no headers ends here in the first round.
        if (lineEnd == std::string_view::npos)
            break;

        rest = rest.substr (lineEnd + 2);
    }

    return announcesBody (request) ? Status::invalid : Status::complete;
}

// The first header of that name wins. An absent header and one with an empty value both give an
// empty string; use hasHeader where the difference matters.
juce::String DebugHttpRequest::getHeader (const juce::String& lowerCaseName) const
{
    for (auto& header : headers)
        if (header.first == lowerCaseName)
            return header.second;

    return {};
}

bool DebugHttpRequest::hasHeader (const juce::String& lowerCaseName) const
{
    return std::any_of (headers.begin(), headers.end(), [&] (auto& header) { return header.first == lowerCaseName; });
}

// Looks through all headers of the name, not just the first, so "Connection: keep-alive, Upgrade"
// matches "upgrade" after the split and trim.
bool DebugHttpRequest::headerHasToken (const juce::String& lowerCaseName, const juce::String& token) const
{
    for (auto& header : headers)
        if (header.first == lowerCaseName)
            for (auto& item : juce::StringArray::fromTokens (header.second, ",", {}))
                if (item.trim().equalsIgnoreCase (token))
                    return true;

    return false;
}

//==================================================================================================
ScriptDebugEndpoints::ScriptDebugEndpoints (int p, const juce::String& id, const juce::String& n)
    : port (p), targetId (id), name (n)
{
}

juce::String ScriptDebugEndpoints::getWebSocketUrl() const
{
    return "ws://127.0.0.1:" + juce::String (port) + getWebSocketPath();
}

bool ScriptDebugEndpoints::isAllowedHost (const juce::String& host) const
{
    const auto portSuffix = ":" + juce::String (port);
    return host == "127.0.0.1" + portSuffix || host.equalsIgnoreCase ("localhost" + portSuffix);
}

bool ScriptDebugEndpoints::isAllowedOrigin (const DebugHttpRequest& request)
{
    // Asks hasHeader first, so that an Origin that is present but empty is refused instead of
    // passing as absent.
    return ! request.hasHeader ("origin") || request.getHeader ("origin") == "devtools://devtools";
}

DebugHttpReply ScriptDebugEndpoints::answer (const DebugHttpRequest& request) const
{
    if (request.method != "GET")
        return reply (405, "Only GET is served.\n", "Allow: GET\r\n");

    if (! isAllowedHost (request.getHeader ("host")) || ! isAllowedOrigin (request))
        return reply (403, "Requests must come from this computer's loopback address.\n");

    // A query does not change the target: "/json/list?t=1" is answered like "/json/list".
    const auto path = request.target.upToFirstOccurrenceOf ("?", false, false);

    if (path == "/json/version")
        return reply (200, versionJson(), {}, "application/json; charset=UTF-8");

    if (path == "/json" || path == "/json/list")
        return reply (200, listJson(), {}, "application/json; charset=UTF-8");

    if (path == getWebSocketPath())
        return upgradeReply (request);

    return reply (404, "No such target.\n");
}

DebugHttpReply ScriptDebugEndpoints::upgradeReply (const DebugHttpRequest& request) const
{
    if (request.version != "HTTP/1.1" || ! request.headerHasToken ("upgrade", "websocket")
        || ! request.headerHasToken ("connection", "upgrade"))
        return reply (400, "A WebSocket upgrade is expected.\n");

    // The 426 reply names the version to use, so a client can try again with it.
    if (request.getHeader ("sec-websocket-version") != "13")
        return reply (426, "WebSocket version 13 is spoken.\n", "Sec-WebSocket-Version: 13\r\n");

    const auto key = request.getHeader ("sec-websocket-key");
    juce::MemoryOutputStream decoded;

    // Sixteen bytes make exactly 24 Base64 characters, padding included. The length is checked
    // before decoding, so a long key is not decoded at all.
    if (key.length() != 24 || ! juce::Base64::convertFromBase64 (decoded, key) || decoded.getDataSize() != 16)
        return reply (400, "The WebSocket key is malformed.\n");

    DebugHttpReply made;
    made.status = 101;
    made.upgrade = true;
    made.bytes = ("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: " + acceptKeyFor (key) + "\r\n\r\n").toStdString();
    return made;
}

DebugHttpReply ScriptDebugEndpoints::badRequest()
{
    return reply (400, "The request could not be read.\n");
}

// Each entry in extraHeaders must bring its own CR LF, since the blank line follows directly.
// Content-Length counts UTF-8 bytes, not characters: "No such target.\n" gives 16, and a name with
// accents in the JSON still gets the right length.
DebugHttpReply ScriptDebugEndpoints::reply (int status, const juce::String& body, const juce::String& extraHeaders,
                                            const juce::String& contentType)
{
    const auto bodyBytes = body.toStdString();
    DebugHttpReply made;
    made.status = status;
    made.bytes = ("HTTP/1.1 " + juce::String (status) + " " + reasonFor (status) + "\r\nContent-Type: " + contentType
                  + "\r\nContent-Length: " + juce::String ((int) bodyBytes.size())
                  + "\r\nCache-Control: no-store\r\nConnection: close\r\n" + extraHeaders + "\r\n").toStdString()
                 + bodyBytes;
    return made;
}

juce::String ScriptDebugEndpoints::listJson() const
{
    auto* target = new juce::DynamicObject();
    const auto address = "127.0.0.1:" + juce::String (port) + getWebSocketPath();
    target->setProperty ("description", "skin scripts");
    target->setProperty ("devtoolsFrontendUrl", "devtools://devtools/bundled/js_app.html?experiments=true&v8only=true&ws="
                                                    + address);
    target->setProperty ("id", targetId);
    target->setProperty ("title", name);
    target->setProperty ("type", "node");
    target->setProperty ("url", "");
    target->setProperty ("webSocketDebuggerUrl", getWebSocketUrl());

    juce::Array<juce::var> targets;
    // The var takes a counted reference to the raw object, which is freed along with the array.
    targets.add (juce::var (target));
    return juce::JSON::toString (targets);
}

juce::String ScriptDebugEndpoints::versionJson() const
{
    auto* version = new juce::DynamicObject();
    version->setProperty ("Browser", name);
    version->setProperty ("Protocol-Version", "1.3");
    return juce::JSON::toString (juce::var (version));
}

// Hashes the key as the text that was sent, not its decoded bytes, followed by the fixed GUID of
// the WebSocket protocol. The 20 bytes of SHA-1 become 28 Base64 characters; the result is empty
// if the digest fails.
juce::String ScriptDebugEndpoints::acceptKeyFor (const juce::String& key)
{
    const auto input = (key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").toStdString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;

    if (EVP_Digest (input.data(), input.size(), digest, &digestSize, EVP_sha1(), nullptr) != 1)
        return {};

    return juce::Base64::toBase64 (digest, digestSize);
}

} // namespace maquillage
