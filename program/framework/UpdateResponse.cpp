/*
 * Turns the service's bytes into a response in stages: size check, strict UTF-8, XML, then form
 * decoding of each element's text. A failure in the first three gives a response with only its
 * failed flag set.
 */
#include "program/framework/UpdateResponse.h"

#include "base/vice/TextUtilities.h"
#include "base/vice/XmlFromOutside.h"

namespace program
{

juce::String UpdateResponse::decode (const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    const auto utf8 = text.toStdString();
    // Gives -1 past the end as well as for a non-hex character, so a text ending in "%4" keeps
    // both characters.
    const auto hexAt = [&] (size_t i) { return i < utf8.size() ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) utf8[i]) : -1; };

    for (size_t i = 0; i < utf8.size(); ++i)
    {
        // One pass, so decoded bytes are not decoded again: "a%2Bb+c" becomes "a+b c", as %2B is 2
        // * 16 + 11 = 43, a plus.
        if (utf8[i] == '+')
            bytes.writeByte (' ');
        else if (utf8[i] == '%' && hexAt (i + 1) >= 0 && hexAt (i + 2) >= 0)
            bytes.writeByte ((char) (hexAt (i + 1) * 16 + hexAt (i + 2))), i += 2;
        else
            bytes.writeByte (utf8[i]);
    }

    // UTF-8 is read only after all bytes are collected, because one character may span several
    // escapes, as in "%C3%A9".
    return vice::textFromOutside ((const char*) bytes.getData(), bytes.getDataSize(), vice::InvalidUtf8::replace).value_or (juce::String());
}

UpdateResponse UpdateResponse::parse (const void* data, size_t size)
{
    UpdateResponse response;
    // An answer of 65537 bytes, the most the notifier reads, is refused whole rather than parsed
    // cut off.
    const auto text = size <= maxAnswerSize ? vice::textFromOutside ((const char*) data, size, vice::InvalidUtf8::refuse) : std::nullopt;
    // The answer comes from a server: its nesting is bounded before the toolkit's recursive parser sees it.
    const auto document = text.has_value() ? vice::parseXmlFromOutside (*text) : nullptr;

    if (document == nullptr)
    {
        response.failed = true;
        return response;
    }

    // A missing element and an empty one both give an empty string.
    const auto textOf = [] (const juce::XmlElement* parent, const char* name)
    {
        const auto* child = parent != nullptr ? parent->getChildByName (name) : nullptr;
        return child != nullptr ? decode (child->getAllSubText()) : juce::String();
    };

    response.error = textOf (document.get(), "error");
    response.message = textOf (document.get(), "message");

    // The element's presence alone makes an offer, even when its version or link is missing.
    if (const auto* update = document->getChildByName ("update"))
    {
        response.updateAvailable = true;
        response.version = textOf (update, "version");
        response.description = textOf (update, "description");
        response.link = textOf (update, "link");
    }

    return response;
}

} // namespace program
