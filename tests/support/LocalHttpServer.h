#pragma once

#include "tests/support/ServerProcess.h"

#include <juce_core/juce_core.h>

namespace local_http_server
{

/** A small HTTP server on 127.0.0.1 (a free port), run by python3 for one test, serving the files of
    its own temporary folder. The first path segment picks how it answers:
    /range/<name>      honours "Range: bytes=<start>-" with 206 and Content-Range, else 200;
    /full/<name>       always the whole file with 200;
    /wrongrange/<name> answers a range request with 206 from byte 0;
    /stream/<name>     the whole file without Content-Length (the connection's end ends it);
    /truncated/<name>  announces the whole file and sends half;
    /huge/<name>       announces 2^60 bytes and sends none;
    /slow/<name>       waits 1.5 s, then answers as /full/;
    /trickle/<name>    sends the file 2 KB every 100 ms, and logs "hung up <path>" when the client
                       hangs up before the end;
    /endless/<name>    the file over and over without Content-Length, for ever;
    /lying/<name>      announces 20 GiB and sends the file over and over;
    /crawl/<name>      sends the file at 200 bytes a second;
    (these three log "hung up <path>" when the client hangs up)
    anything else, or a missing file, is 404. Every request is logged as "<path> <Range header>". */
class LocalHttpServer
{
public:
    LocalHttpServer();
    ~LocalHttpServer();

    bool isRunning() const { return server.getPort() > 0; }

    /** http://127.0.0.1:<port> followed by the path (and query). */
    juce::URL url (const juce::String& pathAndQuery) const;

    void serve (const juce::String& name, const juce::MemoryBlock& content) const;

    /** The requests so far, one "<path> <Range header>" each, trimmed and joined with "|". */
    std::string requests() const;

    /** Forgets the requests so far. */
    void clearRequests() const;

private:
    juce::File root { juce::File::createTempFile ("httpserver") };
    juce::File files { root.getChildFile ("files") };
    juce::File log { root.getChildFile ("requests.log") };
    test_support::ServerProcess server;
};

} // namespace local_http_server
