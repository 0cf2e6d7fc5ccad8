/*
 * Prepares an upload test: a recording on disk, and a configuration that points the site hosts at
 * the local server. A test sets the answers it wants, uploads with recordingDetails(), then
 * fetches the logged requests and takes them apart with the free functions at the end.
 */
#include "tests/remote_media/support/UploadFixture.h"

#include "remote_media/WebRequests.h"
#include "tests/support/TempFolder.h"

namespace remote_media_test
{

void UploadFixture::SetUp()
{
    // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body.
    ASSERT_TRUE (server.isRunning());
    folder = test_support::createUniqueTempFolder ("remote-media-upload");
    recording = folder.getChildFile ("Concert 3.ogg");
    // The fixed seed gives the same 300000 bytes in each run, so a failure can be repeated.
    juce::Random random (7);
    recordingBytes.setSize (300000);

    for (size_t i = 0; i < recordingBytes.getSize(); ++i)
        recordingBytes[i] = (char) random.nextInt (256);

    recording.replaceWithData (recordingBytes.getData(), recordingBytes.getSize());
}

void UploadFixture::TearDown()
{
    folder.deleteRecursively();
}

void UploadFixture::control (const juce::String& name, const juce::String& value)
{
    server.control (name, value);
}

void UploadFixture::answer (const juce::String& path, const juce::String& text, int status)
{
    // Text and status are separate control values: for "/x" they are named "answer /x" and "code
    // /x".
    control ("answer " + path, text);
    control ("code " + path, juce::String (status));
}

juce::StringPairArray UploadFixture::configuration() const
{
    juce::StringPairArray set (true);

    // Sets a key for each pair, such as YOUTUBE_API_HOST, all with the same server address and no
    // path.
    for (auto* site : { "SOUNDCLOUD", "MIXCLOUD", "YOUTUBE", "DAILYMOTION", "FACEBOOK" })
        for (auto* kind : { "WEB", "API", "APIS", "CHARTS", "FEED", "ACCOUNTS", "GRAPH" })
            set.set (juce::String (site) + "_" + kind + "_HOST", server.address (""));

    set.set ("FACEBOOK_PLAYLIST_PAGE", "https://maker.example/");
    return set;
}

juce::Array<juce::var> UploadFixture::requestsTo (const juce::String& path) const
{
    return server.requestsTo (path);
}

remote_media::UploadDetails UploadFixture::recordingDetails() const
{
    remote_media::UploadDetails details;
    details.sourceFile = details.uploadFile = recording.getFullPathName();
    // The quotes and the line break below make uploads show how they escape text.
    details.title = "Night \"Set\"";
    details.description = "Line one\nLine two";
    return details;
}

juce::var formFields (const juce::var& request)
{
    return member (request, "form/fields");
}

juce::MemoryBlock formFile (const juce::var& request, const juce::String& name)
{
    juce::MemoryOutputStream decoded;
    juce::Base64::convertFromBase64 (decoded, request["form"]["files"][juce::Identifier (name)]["data"].toString());
    return decoded.getMemoryBlock();
}

juce::StringPairArray queryOf (const juce::var& request)
{
    // Names are compared with case, so "Part" and "part" stay apart.
    juce::StringPairArray parameters (false);
    auto query = request["path"].toString().fromFirstOccurrenceOf ("?", false, false);

    // "t=a+b%2Bc" gives t the value "a b+c", as plus signs are replaced before the escapes are
    // decoded. A repeated name keeps its last value.
    for (auto& pair : juce::StringArray::fromTokens (query, "&", {}))
        parameters.set (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)),
                        juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false).replace ("+", " ")));

    return parameters;
}

} // namespace remote_media_test
