#pragma once

#include "tests/support/ServerProcess.h"

#include <juce_core/juce_core.h>

namespace remote_media_test
{

/** A certificate authority and a server certificate for 127.0.0.1, made once per test program with
    openssl in a private folder; the web policy trusts the authority while the program runs. */
struct TestCertificates
{
    juce::File authority, certificate, key;

    /** Made on first use; also installs the authority in the web policy. */
    static const TestCertificates& get();
};

/** The tests' stand-in for a site: HTTPS on 127.0.0.1 (python3, tests/remote_media/support/
    site_server.py), answering by the first path segment: /echo (the request as JSON), /multipart
    (the body parsed by python-multipart), /status/<code>, /redirect?to=<address>, /slow/<seconds>,
    /stall/<seconds>, /size/<bytes>, /file/<name>, /truncated/<name>. Logs every request. */
class LocalSiteServer
{
public:
    LocalSiteServer();
    ~LocalSiteServer();

    bool isRunning() const { return server.getPort() > 0; }
    int getPort() const { return server.getPort(); }

    /** https://127.0.0.1:<port> followed by the path. */
    juce::String address (const juce::String& pathAndQuery) const;
    juce::URL url (const juce::String& pathAndQuery) const { return juce::URL (address (pathAndQuery)); }

    void serve (const juce::String& name, const juce::MemoryBlock& content) const;

    /** Sets a control value of the stand-in (see site_server.py); an empty value clears it. */
    void control (const juce::String& name, const juce::String& value) const;

    /** The requests so far, each the parsed JSON of its log line. */
    juce::Array<juce::var> requests() const;
    /** The requests for the path (the part before any query). */
    juce::Array<juce::var> requestsTo (const juce::String& path) const;

private:
    juce::File root;
    test_support::ServerProcess server;
};

/** A juce::var's member by a path of names, "a/b/c". */
juce::var member (const juce::var& value, const juce::String& path);

/** The decoded body of a logged request. */
juce::MemoryBlock bodyOf (const juce::var& request);

} // namespace remote_media_test
