/*
 * Checks the HTTP half of the script debugger without opening a socket. Raw request heads go
 * through DebugHttpRequest::parse, and a complete request goes on to ScriptDebugEndpoints::answer,
 * whose status and reply bytes are compared. The port, the target id and the Host line are
 * constants that have to agree, because the endpoints hold the Host header against the port and
 * the upgrade path against the id.
 */
#include "maquillage/scripting/ScriptDebugHttp.h"

#include <gtest/gtest.h>

using maquillage::DebugHttpRequest;
using maquillage::ScriptDebugEndpoints;

namespace script_debug_http_test
{

// hostLine and several literal heads below repeat this number by hand. If it changes they must
// follow, or the good requests are answered with 403 like the one that names port 80.
constexpr int port = 9229;
const juce::String targetId = "0123456789abcdef0123456789abcdef";

// The headers are pasted in ahead of the fixed ones, so each must bring its own "\r\n"; the blank
// line that ends the head is added here. Connection holds a list, "keep-alive, Upgrade", so the
// upgrade has to be found among several words.
std::string upgradeHead (const std::string& path, const std::string& headers)
{
    return "GET " + path + " HTTP/1.1\r\n" + headers
           + "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\nSec-WebSocket-Version: 13\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
}

const std::string hostLine = "Host: 127.0.0.1:9229\r\n";
// Constants of one file are initialised from top to bottom, so this has to stay below targetId.
const std::string wsPath = "/" + targetId.toStdString();

/** The status the port answers to the head; 0 when the head is still incomplete. */
int statusFor (const std::string& head)
{
    DebugHttpRequest request;
    const ScriptDebugEndpoints endpoints (port, targetId, "Calderwave 1.0");

    // An invalid head does not reach the endpoints; its status comes from badRequest. A 400 in the
    // table can therefore stem from the parser or from the endpoints.
    switch (DebugHttpRequest::parse (head.data(), head.size(), request))
    {
        case DebugHttpRequest::Status::incomplete: return 0;
        case DebugHttpRequest::Status::invalid:    return ScriptDebugEndpoints::badRequest().status;
        case DebugHttpRequest::Status::complete:   return endpoints.answer (request).status;
    }

    // Reached if parse returns none of the three states; -1 matches no row, so the case would
    // fail.
    return -1;
}

TEST (ScriptDebugHttp, RequestsFromStrangersAndMalformedHeadsAreRefused)
{
    struct Case
    {
        const char* what;
        std::string head;
        int status;
    };

    // The two bytes spell '/' in a longer form than needed: the low five bits of 0xc0 are 0 and
    // the low six of 0xaf are 0x2f, the code of '/'. UTF-8 allows just the one-byte form, so the
    // path must be refused and not read as /json/list.
    const std::string overlongSlash = "\xc0\xaf";
    const Case cases[] = {
        { "discovery list", "GET /json/list HTTP/1.1\r\n" + hostLine + "\r\n", 200 },
        { "discovery list, short name", "GET /json HTTP/1.1\r\nHost: localhost:9229\r\n\r\n", 200 },
        { "version with a query", "GET /json/version?x=1 HTTP/1.1\r\n" + hostLine + "\r\n", 200 },
        { "upgrade on the target's path", upgradeHead (wsPath, hostLine), 101 },
        { "upgrade from DevTools", upgradeHead (wsPath, hostLine + "Origin: devtools://devtools\r\n"), 101 },
        { "wrong path", upgradeHead ("/" + std::string (32, '0'), hostLine), 404 },
        { "path missing its last character", upgradeHead (wsPath.substr (0, wsPath.size() - 1), hostLine), 404 },
        { "rebound host name", upgradeHead (wsPath, "Host: rebound.example:9229\r\n"), 403 },
        { "host without port", "GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 403 },
        { "host with another port", "GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:80\r\n\r\n", 403 },
        { "no host", "GET /json/list HTTP/1.1\r\n\r\n", 403 },
        { "two hosts", "GET /json/list HTTP/1.1\r\n" + hostLine + "Host: rebound.example\r\n\r\n", 400 },
        { "web page origin", "GET /json/list HTTP/1.1\r\n" + hostLine + "Origin: http://rebound.example\r\n\r\n", 403 },
        { "web page origin on upgrade", upgradeHead (wsPath, hostLine + "Origin: http://127.0.0.1:9229\r\n"), 403 },
        { "POST", "POST /json/list HTTP/1.1\r\n" + hostLine + "Content-Length: 0\r\n\r\n", 405 },
        { "a body announced", "GET /json/list HTTP/1.1\r\n" + hostLine + "Content-Length: 5\r\n\r\n", 400 },
        { "chunked body", "GET /json/list HTTP/1.1\r\n" + hostLine + "Transfer-Encoding: chunked\r\n\r\n", 400 },
        { "junk before the request", "\x16\x03\x01 hello\r\nGET /json/list HTTP/1.1\r\n" + hostLine + "\r\n", 400 },
        { "overlong UTF-8 in the path", "GET /json" + overlongSlash + "list HTTP/1.1\r\n" + hostLine + "\r\n", 400 },
        { "bare line feeds", "GET /json/list HTTP/1.1\n" + hostLine + "\n\r\n\r\n", 400 },
        { "folded header", "GET /json/list HTTP/1.1\r\n" + hostLine + " folded\r\n\r\n", 400 },
        { "header without a colon", "GET /json/list HTTP/1.1\r\n" + hostLine + "Broken\r\n\r\n", 400 },
        { "target without slash", "GET json/list HTTP/1.1\r\n" + hostLine + "\r\n", 400 },
        { "unknown protocol", "GET /json/list SPDY/3\r\n" + hostLine + "\r\n", 400 },
        { "head cut short", "GET /json/list HTTP/1.1\r\n" + hostLine, 0 },
        { "head longer than the limit", "GET /json/list HTTP/1.1\r\nX: " + std::string (DebugHttpRequest::maxHeadBytes, 'a'), 400 },
        { "HTTP/1.0 upgrade", "GET " + wsPath + " HTTP/1.0\r\n" + hostLine + "Upgrade: websocket\r\nConnection: Upgrade\r\n\r\n", 400 },
        { "plain GET of the target", "GET " + wsPath + " HTTP/1.1\r\n" + hostLine + "\r\n", 400 },
        { "old WebSocket version",
          "GET " + wsPath + " HTTP/1.1\r\n" + hostLine
              + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 8\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
          426 },
        { "short key",
          "GET " + wsPath + " HTTP/1.1\r\n" + hostLine
              + "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Key: c2hvcnQ=\r\n\r\n",
          400 },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.status, statusFor (c.head)) << c.what;
}

TEST (ScriptDebugHttp, DiscoveryNamesTheTargetAndItsWebSocket)
{
    // The title ends in é, two bytes in UTF-8, so it shows whether text survives the way into the
    // JSON and back.
    const ScriptDebugEndpoints endpoints (port, targetId, juce::String::fromUTF8 ("Calderwave 1.0 \xc3\xa9"));
    const std::string head = "GET /json/list HTTP/1.1\r\n" + hostLine + "\r\n";
    DebugHttpRequest request;
    ASSERT_EQ (DebugHttpRequest::Status::complete, DebugHttpRequest::parse (head.data(), head.size(), request));

    const auto reply = endpoints.answer (request);
    // The body starts four bytes after the start of the first "\r\n\r\n", which ends the reply's
    // head.
    const auto body = reply.bytes.substr (reply.bytes.find ("\r\n\r\n") + 4);
    const auto list = juce::JSON::parse (juce::String::fromUTF8 (body.data(), (int) body.size()));

    ASSERT_EQ (1, list.size());
    EXPECT_EQ ("ws://127.0.0.1:9229/" + targetId, list[0]["webSocketDebuggerUrl"].toString());
    EXPECT_EQ (targetId, list[0]["id"].toString());
    EXPECT_EQ (juce::String::fromUTF8 ("Calderwave 1.0 \xc3\xa9"), list[0]["title"].toString());
    // Content-Length counts bytes, so it is compared with the size of the std::string and not with
    // a number of characters.
    EXPECT_NE (std::string::npos, reply.bytes.find ("Content-Length: " + std::to_string (body.size()) + "\r\n"));
}

TEST (ScriptDebugHttp, HandshakeAnswersTheKeysDigest)
{
    // The example of RFC 6455, section 1.3.
    EXPECT_EQ ("s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", ScriptDebugEndpoints::acceptKeyFor ("dGhlIHNhbXBsZSBub25jZQ=="));

    const auto head = upgradeHead (wsPath, hostLine);
    DebugHttpRequest request;
    ASSERT_EQ (DebugHttpRequest::Status::complete, DebugHttpRequest::parse (head.data(), head.size(), request));
    // The title plays no part in a handshake, so any text will do.
    const auto reply = ScriptDebugEndpoints (port, targetId, "x").answer (request);

    EXPECT_TRUE (reply.upgrade);
    EXPECT_NE (std::string::npos, reply.bytes.find ("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"));
    // Nothing follows the head here, so headBytes, which includes the closing blank line, equals
    // the whole input.
    EXPECT_EQ (head.size(), request.headBytes);
}

TEST (ScriptDebugHttp, BytesAfterTheHeadAreNotPartOfIt)
{
    const auto head = upgradeHead (wsPath, hostLine);
    // The start of a WebSocket frame: 0x81 is a final text frame, 0x85 the mask bit plus a length
    // of 5. A client may send its first frame right behind the request, and headBytes tells where
    // the head stops and the frames begin.
    const auto withFrame = head + "\x81\x85junk";
    DebugHttpRequest request;

    ASSERT_EQ (DebugHttpRequest::Status::complete, DebugHttpRequest::parse (withFrame.data(), withFrame.size(), request));
    EXPECT_EQ (head.size(), request.headBytes);
}

} // namespace script_debug_http_test
