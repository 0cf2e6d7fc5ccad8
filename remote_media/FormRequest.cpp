#include "remote_media/FormRequest.h"

namespace remote_media
{

FormRequest& FormRequest::withFile (const juce::String& parameterName, const juce::File& file, const juce::String& mimeType)
{
    Upload upload;
    upload.parameterName = parameterName;
    upload.fileName = file.getFileName();
    upload.mimeType = mimeType;
    upload.file = file;
    upload.isFile = true;
    uploads.push_back (std::move (upload));
    return *this;
}

FormRequest& FormRequest::withFileFrom (const juce::String& parameterName, const juce::File& file, const juce::String& mimeType,
                                        juce::int64 offset)
{
    withFile (parameterName, file, mimeType);
    uploads.back().fileOffset = juce::jmax ((juce::int64) 0, offset);
    return *this;
}

FormRequest& FormRequest::withData (const juce::String& parameterName, const juce::String& fileName,
                                    const juce::MemoryBlock& data, const juce::String& mimeType)
{
    Upload upload;
    upload.parameterName = parameterName;
    upload.fileName = fileName;
    upload.mimeType = mimeType;
    upload.data = data;
    uploads.push_back (std::move (upload));
    return *this;
}

namespace wire_request
{

juce::String encodedParameters (const juce::URL& url)
{
    juce::String text;
    auto& names = url.getParameterNames();
    auto& values = url.getParameterValues();

    for (int i = 0; i < names.size(); ++i)
    {
        if (i > 0)
            text << "&";

        text << juce::URL::addEscapeChars (names[i], true) << "=" << juce::URL::addEscapeChars (values[i], true);
    }

    return text;
}

/** A header value from the program's own texts: line breaks would start a header of their own. */
juce::String headerValue (const juce::String& value)
{
    return value.removeCharacters ("\r\n");
}

/** Whether one of the header lines has that name (not merely holds it, as X-Upload-Content-Type). */
bool namesHeader (const juce::String& headerLines, const juce::String& name)
{
    for (auto& line : juce::StringArray::fromLines (headerLines))
        if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (name))
            return true;

    return false;
}

juce::String randomBoundary()
{
    return juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
}

} // namespace wire_request

juce::String WireRequest::quoteName (const juce::String& name)
{
    return "\"" + name.removeCharacters ("\r\n").replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

WireRequest::WireRequest (const FormRequest& request, const juce::String& extraHeaders, const juce::String& requestedMethod)
    : method (requestedMethod == "POST" || requestedMethod == "PUT" ? requestedMethod : juce::String ("GET"))
{
    headers.addLines (extraHeaders);
    headers.trim();
    headers.removeEmptyStrings();

    auto parameters = wire_request::encodedParameters (request.url);
    bool parametersInQuery = ! hasBody() || ! request.parametersInBody;
    address = request.url.toString (false);

    // An address made without parsing may carry its own query already.
    if (parametersInQuery && parameters.isNotEmpty())
        address << (address.containsChar ('?') ? "&" : "?") << parameters;

    if (! hasBody())
        return;

    if (request.uploads.empty())
        buildFormBody (request, request.parametersInBody ? parameters : juce::String(), extraHeaders);
    else if (request.uploads.size() == 1 && ! request.parametersInBody && ! request.forceMultipart)
    {
        // A raw body: the file's bytes exactly, nothing added after them.
        auto& upload = request.uploads.front();
        headers.add ("Content-Type: " + wire_request::headerValue (upload.mimeType));

        if (upload.isFile)
            addFile (upload.file, upload.fileOffset);
        else
            addBytes (upload.data);
    }
    else
        buildMultipartBody (request);
}

void WireRequest::buildFormBody (const FormRequest& request, const juce::String& parameters, const juce::String& extraHeaders)
{
    addText (parameters);
    addBytes (request.url.getPostDataAsMemoryBlock());

    if (! wire_request::namesHeader (extraHeaders, "Content-Type"))
        headers.add ("Content-Type: " + wire_request::headerValue (request.contentType.isNotEmpty() ? request.contentType
                                                                                                 : juce::String ("application/x-www-form-urlencoded")));
}

void WireRequest::buildMultipartBody (const FormRequest& request)
{
    boundary = wire_request::randomBoundary();
    headers.add ("Content-Type: multipart/form-data; boundary=" + boundary);
    addText ("--" + boundary);

    if (request.parametersInBody)
    {
        auto& names = request.url.getParameterNames();
        auto& values = request.url.getParameterValues();

        for (int i = 0; i < names.size(); ++i)
            addText ("\r\nContent-Disposition: form-data; name=" + quoteName (names[i]) + "\r\n\r\n" + values[i] + "\r\n--" + boundary);
    }

    for (auto& upload : request.uploads)
    {
        juce::String head ("\r\nContent-Disposition: form-data; name=" + quoteName (upload.parameterName)
                           + "; filename=" + quoteName (upload.fileName) + "\r\n");

        if (upload.mimeType.isNotEmpty())
            head << "Content-Type: " << wire_request::headerValue (upload.mimeType) << "\r\n";

        head << "Content-Transfer-Encoding: binary\r\n\r\n";
        addText (head);

        if (upload.isFile)
            addFile (upload.file, upload.fileOffset);
        else
            addBytes (upload.data);

        addText ("\r\n--" + boundary);
    }

    addText ("--\r\n");
}

void WireRequest::addText (const juce::String& text)
{
    addBytes (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void WireRequest::addBytes (const juce::MemoryBlock& bytes)
{
    if (bytes.isEmpty())
        return;

    if (! pieces.empty() && ! pieces.back().isFile)
        pieces.back().bytes.append (bytes.getData(), bytes.getSize());
    else
        pieces.push_back ({ bytes, {}, 0, false });

    if (bodySize >= 0)
        bodySize += (juce::int64) bytes.getSize();
}

void WireRequest::addFile (const juce::File& file, juce::int64 offset)
{
    pieces.push_back ({ {}, file, offset, true });
    bodySize = file.existsAsFile() && offset <= file.getSize() && bodySize >= 0 ? bodySize + file.getSize() - offset : -1;
}

int WireRequest::readBody (void* destination, int maximumBytes)
{
    auto* out = static_cast<char*> (destination);

    while (readingPiece < pieces.size())
    {
        auto& piece = pieces[readingPiece];

        if (piece.isFile)
        {
            if (readingFile == nullptr)
            {
                readingFile = std::make_unique<juce::FileInputStream> (piece.file);

                if (readingFile->failedToOpen() || ! readingFile->setPosition (piece.fileOffset))
                    return -1;
            }

            auto got = readingFile->read (out, maximumBytes);

            if (got > 0)
                return got;

            readingFile.reset();
        }
        else
        {
            auto left = (juce::int64) piece.bytes.getSize() - readingOffset;

            if (left > 0)
            {
                auto count = (int) juce::jmin ((juce::int64) maximumBytes, left);
                std::memcpy (out, static_cast<const char*> (piece.bytes.getData()) + readingOffset, (size_t) count);
                readingOffset += count;
                return count;
            }
        }

        ++readingPiece;
        readingOffset = 0;
    }

    return 0;
}

} // namespace remote_media
