#pragma once

#include "base/core/RefCounted.h"
#include "fx/fx/Tweakable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fx
{

/** A tweak sheet in memory: the values of every tweak of a tweakable, keyed by tweak name, as
    the sheet files hold them (a 24-byte header, 80-byte records, an 8-byte trailer with a
    CRC-16/XMODEM of the records; little-endian). Reading trusts nothing in the bytes: sizes are
    checked against the bytes there are before anything is copied, and a sheet without records,
    with a value that is not a finite number or with a name that is not NUL-terminated strict
    UTF-8 is refused as a whole. Any thread, one at a time. */
class TweakSheetModel : public core::RefCounted
{
public:
    static constexpr std::uint32_t headerSize = 24, recordSize = 80, trailerSize = 8, version = 256;
    static constexpr int nameSize = 64;

    struct Record
    {
        std::uint32_t valueIndex = 0;
        /** UTF-8, NUL-terminated, zero-filled. */
        std::array<char, nameSize> name {};
        double value = 0.0;
    };

    void setUserTag (std::uint32_t newTag) noexcept { tag = newTag; }
    std::uint32_t getUserTag() const noexcept { return tag; }
    const std::vector<Record>& getRecords() const noexcept { return records; }

    /** Appends a record for every value of every tweak, in tweak order (tweaks of no values, the
        tempo-sync ones, give none). Names are cut to 63 bytes, at a character boundary. */
    bool capture (const Tweakable& source);
    /** Appends one record; the name is cut to 63 bytes, at a character boundary. */
    void addRecord (const juce::String& name, std::uint32_t valueIndex, double value);
    /** The sheet's bytes. */
    juce::MemoryBlock write() const;
    /** Replaces the records with those of the bytes: false, with the model unchanged, unless the
        bytes are a whole valid sheet (bytes after the trailer are ignored). */
    bool read (const void* data, std::size_t size);
    /** Sets each record's value on the target's first tweak of that name, in record order;
        unknown names and value indexes beyond the tweak's values are skipped. */
    bool applyTo (Tweakable& target) const;

private:
    std::uint32_t tag = 0;
    std::vector<Record> records;
};

/** CRC-16/XMODEM: polynomial 0x1021, start 0, no reflection, no final XOR. */
std::uint16_t tweakSheetCrc (const void* data, std::size_t length) noexcept;

} // namespace fx
