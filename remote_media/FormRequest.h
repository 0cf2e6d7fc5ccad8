#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace remote_media
{

/** A web request as the sites build it: an address with named parameters and post data (a
    juce::URL), the files or blocks to upload, and three settings that decide where a POST's
    parameters go and how files are framed. */
class FormRequest
{
public:
    /** One file, or one block of memory, sent under a parameter name. */
    struct Upload
    {
        juce::String parameterName, fileName, mimeType;
        juce::File file;
        juce::MemoryBlock data;
        /** Where in the file the sent bytes start (a resumed upload sends only the rest). */
        juce::int64 fileOffset = 0;
        bool isFile = false;
    };

    FormRequest() = default;
    explicit FormRequest (juce::URL address) : url (std::move (address)) {}

    FormRequest& withFile (const juce::String& parameterName, const juce::File& file, const juce::String& mimeType);
    /** The file's bytes from the offset on. */
    FormRequest& withFileFrom (const juce::String& parameterName, const juce::File& file, const juce::String& mimeType,
                               juce::int64 offset);
    FormRequest& withData (const juce::String& parameterName, const juce::String& fileName,
                           const juce::MemoryBlock& data, const juce::String& mimeType);

    juce::URL url;
    std::vector<Upload> uploads;

    /** A POST sends its parameters in the body (else in the query string). */
    bool parametersInBody = true;
    /** The type of a body without files; empty: "application/x-www-form-urlencoded". */
    juce::String contentType;
    /** A single file is still framed as multipart/form-data. */
    bool forceMultipart = false;
};

/** What goes on the wire for a request: the address with its query, the header lines and the body,
    read in order from memory and files. */
class WireRequest
{
public:
    /** method is "POST" or "PUT" for a request with a body; any other text sends a GET. */
    WireRequest (const FormRequest& request, const juce::String& extraHeaders, const juce::String& method);

    juce::String method;
    juce::String address;
    juce::StringArray headers;

    /** The body's size in bytes; -1 when a file to upload cannot be read. */
    juce::int64 getBodySize() const noexcept { return bodySize; }
    bool hasBody() const noexcept { return method != "GET"; }

    /** Any thread, one reader at a time. The next bytes of the body; 0 at its end, -1 on a file
        that cannot be read. */
    int readBody (void* destination, int maximumBytes);

    /** The multipart boundary (empty for other bodies), for tests. */
    const juce::String& getBoundary() const noexcept { return boundary; }

    /** The quoted form of a name in a Content-Disposition line: line breaks dropped, backslashes
        and quotes escaped, so a name never ends its field or header early. */
    static juce::String quoteName (const juce::String& name);

private:
    struct Piece
    {
        juce::MemoryBlock bytes;
        juce::File file;
        juce::int64 fileOffset = 0;
        bool isFile = false;
    };

    void addText (const juce::String& text);
    void addBytes (const juce::MemoryBlock& bytes);
    void addFile (const juce::File& file, juce::int64 offset);
    void buildFormBody (const FormRequest& request, const juce::String& encodedParameters, const juce::String& extraHeaders);
    void buildMultipartBody (const FormRequest& request);

    juce::String boundary;
    std::vector<Piece> pieces;
    juce::int64 bodySize = 0;
    size_t readingPiece = 0;
    juce::int64 readingOffset = 0;
    std::unique_ptr<juce::FileInputStream> readingFile;
};

} // namespace remote_media
