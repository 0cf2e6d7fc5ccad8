#include "tests/remote_media/support/LocalSiteServer.h"

#include "remote_media/WebPolicy.h"
#include "remote_media/WebRequests.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempFolder.h"

namespace remote_media_test
{

namespace local_site_server
{

bool run (const juce::StringArray& command)
{
    juce::ChildProcess child;
    // Flags of 0 leave the output uncaptured, so the child cannot block on a full pipe. Only a
    // normal end within 60 seconds with exit code 0 counts as success.
    return child.start (command, 0) && child.waitForProcessToFinish (60000) && child.getExitCode() == 0;
}

TestCertificates make()
{
    auto folder = test_support::createUniqueTempFolder ("remote-media-tls");
    TestCertificates made { folder.getChildFile ("authority.pem"), folder.getChildFile ("server.pem"), folder.getChildFile ("server.key") };
    auto authorityKey = folder.getChildFile ("authority.key").getFullPathName();
    auto request = folder.getChildFile ("server.csr").getFullPathName();
    auto extensions = folder.getChildFile ("extensions.cnf");
    extensions.replaceWithText ("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");

    // The order matters: the last command signs the request from the second with the authority and
    // key from this one.
    run ({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test Authority",
           "-keyout", authorityKey, "-out", made.authority.getFullPathName() });
    run ({ "openssl", "req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
           "-keyout", made.key.getFullPathName(), "-out", request });
    run ({ "openssl", "x509", "-req", "-in", request, "-CA", made.authority.getFullPathName(), "-CAkey", authorityKey,
           "-CAcreateserial", "-days", "2", "-extfile", extensions.getFullPathName(), "-out", made.certificate.getFullPathName() });
    return made;
}

} // namespace local_site_server

const TestCertificates& TestCertificates::get()
{
    // A static local runs its initialiser once, even with several threads, so the authority is
    // installed before a caller gets the certificates.
    static const TestCertificates certificates = []
    {
        auto made = local_site_server::make();
        remote_media::web_policy::setCertificateAuthorityFile (made.authority);
        return made;
    }();
    return certificates;
}

LocalSiteServer::LocalSiteServer() : root (test_support::createUniqueTempFolder ("remote-media-site"))
{
    auto& certificates = TestCertificates::get();
    root.getChildFile ("files").createDirectory();
    auto script = juce::File (test_support::sourceFolder()).getChildFile ("tests/remote_media/support/site_server.py");

    server.start ({ "/usr/bin/python3", script.getFullPathName(), certificates.certificate.getFullPathName(),
                    certificates.key.getFullPathName(), root.getChildFile ("files").getFullPathName(),
                    root.getChildFile ("requests.log").getFullPathName() });
}

LocalSiteServer::~LocalSiteServer()
{
    // The process has its files and log in this folder, so it is stopped before the folder is
    // deleted.
    server.stop();
    root.deleteRecursively();
}

juce::String LocalSiteServer::address (const juce::String& pathAndQuery) const
{
    return "https://127.0.0.1:" + juce::String (server.getPort()) + pathAndQuery;
}

void LocalSiteServer::serve (const juce::String& name, const juce::MemoryBlock& content) const
{
    root.getChildFile ("files").getChildFile (name).replaceWithData (content.getData(), content.getSize());
}

void LocalSiteServer::control (const juce::String& name, const juce::String& value) const
{
    remote_media::FormRequest request (url ("/control").withParameter (name, value));
    remote_media::sendRequest (request, nullptr, {}, {}, "POST", true, false, nullptr);
}

juce::Array<juce::var> LocalSiteServer::requestsTo (const juce::String& path) const
{
    juce::Array<juce::var> found;

    // Compares the whole path without its query: "/echo" finds "/echo?a=1" but not "/echo/a".
    for (auto& r : requests())
        if (r["path"].toString().upToFirstOccurrenceOf ("?", false, false) == path)
            found.add (r);

    return found;
}

juce::Array<juce::var> LocalSiteServer::requests() const
{
    juce::StringArray lines;
    lines.addLines (root.getChildFile ("requests.log").loadFileAsString());
    lines.removeEmptyStrings();
    juce::Array<juce::var> parsed;

    // A line that is not valid JSON becomes a void var and still counts as a request.
    for (auto& line : lines)
        parsed.add (juce::JSON::parse (line));

    return parsed;
}

juce::var member (const juce::var& value, const juce::String& path)
{
    auto current = value;

    // "form/fields" reads value["form"]["fields"]; a missing name gives a void var, and so do the
    // lookups after it.
    for (auto& name : juce::StringArray::fromTokens (path, "/", {}))
        current = current[juce::Identifier (name)];

    return current;
}

juce::MemoryBlock bodyOf (const juce::var& request)
{
    juce::MemoryOutputStream decoded;
    juce::Base64::convertFromBase64 (decoded, request["body"].toString());
    return decoded.getMemoryBlock();
}

} // namespace remote_media_test
