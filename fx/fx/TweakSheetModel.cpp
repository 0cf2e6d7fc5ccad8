/*
 * Converts between a tweakable's values and the bytes of a tweak sheet. One direction is capture
 * or addRecord, then write; the other is read, then applyTo. Both meet in the list of records, and
 * write and read must agree on every offset and on the checksum, which covers the records but not
 * the header. Names link a sheet to its target, so a sheet survives a change in tweak order.
 */
#include "fx/fx/TweakSheetModel.h"

#include "base/vice/TextUtilities.h"

#include <cmath>
#include <cstring>

namespace fx
{

namespace tweak_sheet_model
{
// Fills the first four bytes of each record, which is why the value index starts at byte 4.
constexpr std::uint32_t magic = 0xDEADBEEF;

std::uint32_t readUInt32 (const std::uint8_t* bytes) noexcept
{
    // Built byte by byte, so neither alignment nor the host's byte order matters: 00 01 00 00
    // gives 256. Each byte is widened first because shifting a promoted int by 24 could reach its
    // sign bit.
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16) | ((std::uint32_t) bytes[3] << 24);
}

void writeUInt32 (juce::MemoryOutputStream& out, std::uint32_t value)
{
    out.writeInt ((int) value); // little-endian
}

/** The name up to its NUL, when it has one and is strict UTF-8. */
std::optional<juce::String> nameOf (const TweakSheetModel::Record& record)
{
    const auto end = std::find (record.name.begin(), record.name.end(), '\0');
    // A field with no NUL in its 64 bytes is refused, so the text conversion never runs past the
    // array.
    if (end == record.name.end())
        return std::nullopt;
    return vice::textFromOutside (record.name.data(), (std::size_t) (end - record.name.begin()), vice::InvalidUtf8::refuse);
}

template <int N>
void applyValue (Tweakable& target, int index, const Tweak& live, const TweakSheetModel::Record& record)
{
    MultiTweak<N> value;
    // Starts from the live values, so setting one value of a pair keeps the other.
    value.copyFrom (live);
    value.setValue (record.value, (int) juce::jmin (record.valueIndex, (std::uint32_t) N - 1));
    target.setTweak (index, value);
}

/** Cuts UTF-8 to at most limit bytes without splitting a character. */
std::size_t cutLength (const char* utf8, std::size_t length, std::size_t limit) noexcept
{
    if (length <= limit)
        return length;
    // utf8[cut] is the first byte dropped. If it is a continuation byte, its character began
    // earlier and must go whole: with limit 63 and a two-byte character at 62 and 63, the cut
    // moves back to 62.
    auto cut = limit;
    while (cut > 0 && (static_cast<unsigned char> (utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}
} // namespace tweak_sheet_model

std::uint16_t tweakSheetCrc (const void* data, std::size_t length) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        // Each byte enters at the top and is shifted out bit by bit. A single byte 0x01 becomes
        // 0x0100, reaches 0x8000 after seven shifts, and the eighth gives 0x1021.
        crc ^= (std::uint16_t) (bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? (std::uint16_t) ((crc << 1) ^ 0x1021) : (std::uint16_t) (crc << 1);
    }
    return crc;
}

bool TweakSheetModel::capture (const Tweakable& source)
{
    for (int i = 0; i < source.getNumTweaks(); ++i)
    {
        const auto& info = source.getTweakInfo (i);
        const auto& tweak = source.getTweak (i);
        // The smaller of the described and the actual count bounds the loop, so getValue is not
        // asked beyond either. Existing records stay, so a second capture adds to the first.
        for (int j = 0; j < juce::jmin (info.numValues, tweak.getNumValues()); ++j)
            addRecord (info.name, (std::uint32_t) j, tweak.getValue (j));
    }
    return true;
}

void TweakSheetModel::addRecord (const juce::String& name, std::uint32_t valueIndex, double value)
{
    const auto bytes = name.toRawUTF8();
    const auto length = tweak_sheet_model::cutLength (bytes, std::strlen (bytes), nameSize - 1);
    Record record;
    record.valueIndex = valueIndex;
    // Copies no NUL; the zero-filled array supplies it, as at most 63 of its 64 bytes are written.
    std::memcpy (record.name.data(), bytes, length);
    record.value = value;
    records.push_back (record);
}

juce::MemoryBlock TweakSheetModel::write() const
{
    const auto count = (std::uint32_t) records.size();
    // The records go to a stream of their own because the checksum in the trailer is taken over
    // exactly those bytes.
    juce::MemoryOutputStream body (count * recordSize + 16), out;
    for (const auto& record : records)
    {
        tweak_sheet_model::writeUInt32 (body, tweak_sheet_model::magic);
        tweak_sheet_model::writeUInt32 (body, record.valueIndex);
        body.write (record.name.data(), nameSize);
        body.writeDouble (record.value);
    }
    // The order fixes the offsets used by read: total size at 0, then header size at 4, version at
    // 8, tag at 12, count at 16 and record bytes at 20. One record gives a total of 24 + 80 + 8 =
    // 112.
    const std::uint32_t header[] = { headerSize + count * recordSize + trailerSize, headerSize, version, tag, count, count * recordSize };
    for (auto field : header)
        tweak_sheet_model::writeUInt32 (out, field);
    out.write (body.getData(), body.getDataSize());
    tweak_sheet_model::writeUInt32 (out, trailerSize);
    tweak_sheet_model::writeUInt32 (out, tweakSheetCrc (body.getData(), body.getDataSize()));
    return out.getMemoryBlock();
}

bool TweakSheetModel::read (const void* data, std::size_t size)
{
    using tweak_sheet_model::readUInt32;
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (bytes == nullptr || size < headerSize + trailerSize)
        return false;
    // The size check above makes these header reads possible. The count is compared by division
    // below, since count * 80 can wrap in 32 bits: 53,687,092 records would come out as 64 bytes.
    const auto count = readUInt32 (bytes + 16), recordsBytes = readUInt32 (bytes + 20);
    if (readUInt32 (bytes + 4) != headerSize || readUInt32 (bytes + 8) != version)
        return false;
    // No records, or a size that is not exactly theirs, or more than the bytes there are: refused
    // before anything is taken from the declared sizes.
    if (count == 0 || recordsBytes / recordSize != count || recordsBytes % recordSize != 0
        || (std::uint64_t) recordsBytes > (std::uint64_t) size - headerSize - trailerSize)
        return false;
    const auto* recordBytes = bytes + headerSize;
    const auto* trailer = recordBytes + recordsBytes;
    if (readUInt32 (trailer) != trailerSize || readUInt32 (trailer + 4) != tweakSheetCrc (recordBytes, recordsBytes))
        return false;

    // Parsed aside, so a bad record halfway through leaves the model as it was. The count is
    // already bounded by the real size, which also bounds this allocation.
    std::vector<Record> parsed (count);
    for (std::uint32_t r = 0; r < count; ++r)
    {
        const auto* field = recordBytes + (std::size_t) r * recordSize;
        auto& record = parsed[r];
        record.valueIndex = readUInt32 (field + 4);
        std::memcpy (record.name.data(), field + 8, nameSize);
        // Goes through an integer and memcpy because the field may be unaligned and its byte order
        // is fixed.
        const auto bits = (std::uint64_t) juce::ByteOrder::littleEndianInt64 (field + 72);
        std::memcpy (&record.value, &bits, sizeof (double));
        if (! std::isfinite (record.value) || ! tweak_sheet_model::nameOf (record).has_value())
            return false;
    }
    // Nothing can be refused from here on, so tag and records change together.
    tag = readUInt32 (bytes + 12);
    records = std::move (parsed);
    return true;
}

bool TweakSheetModel::applyTo (Tweakable& target) const
{
    for (const auto& record : records)
    {
        const auto name = tweak_sheet_model::nameOf (record);
        const auto index = name.has_value() ? target.findTweakIndex (*name) : -1;
        if (index < 0)
            continue;
        // Fetched anew for each record, so the second value of a pair builds on the first once
        // setTweak has stored it. When two records share name and index, the later one is set
        // last.
        const auto& live = target.getTweak (index);
        // A tweak of no values skips every record here, since even index 0 is not below 0.
        if (record.valueIndex >= (std::uint32_t) live.getNumValues())
            continue;
        // The tweak's current values with the record's one changed, in a tweak of its shape.
        if (live.isSingleValue())
            tweak_sheet_model::applyValue<1> (target, index, live, record);
        else
            tweak_sheet_model::applyValue<2> (target, index, live, record);
    }
    return true;
}

} // namespace fx
