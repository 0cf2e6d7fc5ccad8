/*
 * Turns OSC messages into packet bytes, and bytes from the network back into messages. Encoding
 * appends the address, the type tags and then the arguments to one stream. Decoding takes one of
 * two paths by the first 8 bytes of the packet; both move a Reader over the caller's memory, and a
 * bundle recurses into nested bundles and hands its other elements to the message decoder. One
 * failed read refuses the whole packet, so no partial result leaves decodePacket.
 */
#include "engine/tempo/osc/Codec.h"

#include "base/vice/TextUtilities.h"

namespace osc
{

namespace codec
{

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8. The top three values of size_t wrap
// round to 0.
constexpr std::size_t padded (std::size_t size) noexcept { return (size + 3) & ~(std::size_t) 3; }

void writeInt32 (juce::MemoryOutputStream& out, std::uint32_t value)
{
    out.writeIntBigEndian ((int) value);
}

// The terminator is not written by itself: it is counted in the total and comes out of the zero
// fill. A text of 3 bytes thus gets one zero and a text of 4 gets four, while a blob of 4 bytes
// gets none.
void writePaddedBytes (juce::MemoryOutputStream& out, const void* bytes, std::size_t size, bool zeroTerminated)
{
    out.write (bytes, size);
    const auto total = padded (size + (zeroTerminated ? 1 : 0));

    for (auto i = size; i < total; ++i)
        out.writeByte (0);
}

void writeString (juce::MemoryOutputStream& out, const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminator, which the zero fill adds.
    writePaddedBytes (out, utf8.getAddress(), utf8.sizeInBytes() - 1, true);
}

/** A cursor over untrusted bytes: every read checks what is left first. */
class Reader
{
public:
    Reader (const void* data, std::size_t size) : bytes (static_cast<const char*> (data)), left (size) {}

    bool atEnd() const noexcept { return left == 0; }

    std::optional<std::uint32_t> readWord()
    {
        if (left < 4)
            return std::nullopt;

        const auto word = juce::ByteOrder::bigEndianInt (bytes);
        skip (4);
        return word;
    }

    /** A zero-terminated text padded to 4 bytes, strictly valid UTF-8. */
    std::optional<juce::String> readString()
    {
        const auto* end = static_cast<const char*> (std::memchr (bytes, 0, left));

        if (end == nullptr)
            return std::nullopt;

        const auto length = (std::size_t) (end - bytes);
        const auto total = padded (length + 1);

        // The zero may lie within the packet while its padding does not: "abcd" and one zero are 5
        // bytes, but the item takes 8.
        if (total > left)
            return std::nullopt;

        auto text = vice::textFromOutside (bytes, length, vice::InvalidUtf8::refuse);
        skip (total);
        return text;
    }

    std::optional<juce::MemoryBlock> readBlob()
    {
        const auto size = readWord();

        // The second size test matters where size_t has 32 bits: there a size of 0xffffffff pads
        // to 0 and would pass the first.
        if (! size.has_value() || padded (*size) > left || *size > left)
            return std::nullopt;

        juce::MemoryBlock blob (bytes, *size);
        skip (padded (*size));
        return blob;
    }

    /** The next count bytes, or null when fewer are left. */
    const char* take (std::size_t count) noexcept
    {
        if (count > left)
            return nullptr;

        const auto* start = bytes;
        skip (count);
        return start;
    }

private:
    const char* bytes;
    std::size_t left;

    void skip (std::size_t count) noexcept
    {
        bytes += count;
        left -= count;
    }
};

std::optional<Argument> readArgument (Reader& reader, char type)
{
    switch (type)
    {
        case 'i':
            if (auto word = reader.readWord())
                return Argument::int32 ((std::int32_t) *word);
            return std::nullopt;

        case 'f':
            if (auto word = reader.readWord())
            {
                float value;
                // Takes over the bits of the word, already in host order; a cast would convert the
                // integer's value instead.
                std::memcpy (&value, &*word, sizeof (value));
                return Argument::float32 (value);
            }
            return std::nullopt;

        case 's':
            if (auto text = reader.readString())
                return Argument::string (*text);
            return std::nullopt;

        case 'b':
            if (auto blob = reader.readBlob())
                return Argument::blob (*blob);
            return std::nullopt;

        default:
            return std::nullopt;
    }
}

bool isBundle (const void* data, std::size_t size)
{
    // sizeof counts the closing zero, so 8 bytes are compared and a text such as "#bundles" does
    // not pass.
    static constexpr char marker[] = "#bundle";
    return size >= sizeof (marker) && std::memcmp (data, marker, sizeof (marker)) == 0;
}

} // namespace codec

juce::MemoryBlock encodeMessage (const Message& message)
{
    juce::MemoryOutputStream out (256);
    codec::writeString (out, message.address);

    // The comma is written even without arguments, since decodeMessage refuses a tag text that
    // lacks it.
    juce::String tags (",");

    for (auto& argument : message.arguments)
        tags << juce::String::charToString ((juce::juce_wchar) argument.type);

    codec::writeString (out, tags);

    for (auto& argument : message.arguments)
    {
        switch (argument.type)
        {
            case 'i': codec::writeInt32 (out, (std::uint32_t) argument.intValue); break;
            case 'f':
            {
                std::uint32_t word;
                std::memcpy (&word, &argument.floatValue, sizeof (word));
                codec::writeInt32 (out, word);
                break;
            }
            case 's': codec::writeString (out, argument.stringValue); break;
            // Every type but 'i', 'f' and 's' is written as a blob: its size without padding, then
            // the padded bytes.
            default:
                codec::writeInt32 (out, (std::uint32_t) argument.blobValue.getSize());
                codec::writePaddedBytes (out, argument.blobValue.getData(), argument.blobValue.getSize(), false);
                break;
        }
    }

    return out.getMemoryBlock();
}

namespace codec
{

std::optional<Message> decodeMessage (const void* data, std::size_t size)
{
    Reader reader (data, size);
    auto address = reader.readString();
    auto tags = reader.readString();

    if (! address.has_value() || ! address->startsWithChar ('/') || ! tags.has_value() || ! tags->startsWithChar (','))
        return std::nullopt;

    Message message;

    // Starts after the comma. Each tag reads its argument from where the previous one ended, so
    // the tags alone decide how the bytes are split.
    for (auto tag = tags->getCharPointer() + 1; ! tag.isEmpty(); ++tag)
    {
        // Type tags are ASCII: a wider character must not pass as the tag of its low byte.
        if (*tag > 0x7f)
            return std::nullopt;

        auto argument = readArgument (reader, (char) *tag);

        if (! argument.has_value())
            return std::nullopt;

        message.arguments.push_back (std::move (*argument));
    }

    // Bytes left over mean that the tags do not account for the whole packet or element.
    if (! reader.atEnd())
        return std::nullopt;

    message.address = *address;
    return message;
}

/** "#bundle", a time tag, then elements each of a size word and a message or bundle of that size. */
bool decodeBundle (const void* data, std::size_t size, int depth, std::vector<Message>& messages)
{
    // The marker and the time tag take 16 bytes, so a bundle of exactly 16 is valid and empty. The
    // outermost bundle has depth 1.
    if (depth > maxBundleDepth || ! isBundle (data, size) || size < 16)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    const auto timeTag = ((std::uint64_t) juce::ByteOrder::bigEndianInt (bytes + 8) << 32) | juce::ByteOrder::bigEndianInt (bytes + 12);
    Reader reader (bytes + 16, size - 16);

    while (! reader.atEnd())
    {
        const auto elementSize = reader.readWord();

        if (! elementSize.has_value() || *elementSize == 0 || *elementSize % 4 != 0)
            return false;

        // This points into the packet itself. The nested decoder gets the element's own size, so
        // its reads end where the element does.
        const auto* element = reader.take (*elementSize);

        if (element == nullptr)
            return false;

        if (isBundle (element, *elementSize))
        {
            if (! decodeBundle (element, *elementSize, depth + 1, messages))
                return false;

            continue;
        }

        auto message = decodeMessage (element, *elementSize);

        if (! message.has_value())
            return false;

        message->timeTag = timeTag;
        messages.push_back (std::move (*message));
    }

    return true;
}

} // namespace codec

DecodedPacket decodePacket (const void* data, std::size_t size)
{
    DecodedPacket packet;

    if (data == nullptr || size == 0)
        return packet;

    if (codec::isBundle (data, size))
    {
        // A failure in a late element leaves the earlier messages in the list: they are dropped,
        // and kind stays malformed.
        if (codec::decodeBundle (data, size, 1, packet.bundled))
            packet.kind = DecodedPacket::bundle;
        else
            packet.bundled.clear();

        return packet;
    }

    if (auto message = codec::decodeMessage (data, size))
    {
        packet.contents = std::move (*message);
        packet.kind = DecodedPacket::message;
    }

    return packet;
}

} // namespace osc
