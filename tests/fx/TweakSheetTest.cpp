/*
 * Takes the binary tweak sheet format through a full cycle: values captured from a tweakable
 * become bytes, and those bytes are read back, damaged or built by hand, then loaded into a fresh
 * target. SheetTarget stands at both ends, and its sets counter tells a refused sheet from an
 * accepted one that matched nothing. sheetOf uses the model's own writer, while singleRecord lays
 * out the bytes itself and so can carry malformed names and values. The last tests cover files on
 * disk and the cutting of long names.
 */
#include "fx/fx/TweakSheetFiles.h"
#include "tests/fx/TweakValues.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{

/** Tweaks "Gain" and "Mix" of one value, "Amount" of two, and a second "Mix". */
class SheetTarget : public fx::Tweakable
{
public:
    int getNumTweaks() const override { return 4; }
    const fx::TweakInfo& getTweakInfo (int index) const override
    {
        // The last member is the number of values, and a sheet holds one record per value: 1 + 1 +
        // 2 + 0 gives the four records the tests expect. The array is static because the method
        // returns a reference into it.
        static const fx::TweakInfo infos[] = { { "Gain", fx::TweakInfo::real, 0, 3, 0.0, 1 },
                                               { "Mix", fx::TweakInfo::real, 0, 3, 0.0, 1 },
                                               { "Amount", fx::TweakInfo::real, 0, 3, 0.0, 2 },
                                               { "Mix", fx::TweakInfo::real, 0, 3, 0.0, 0 } };
        return juce::isPositiveAndBelow (index, 4) ? infos[index] : getInvalidInfo();
    }
    const fx::Tweak& getTweak (int index) const override
    {
        if (index == 2)
            return amount;
        return juce::isPositiveAndBelow (index, 4) ? singles[(size_t) index] : getInvalidTweak();
    }
    void setTweak (int index, const fx::Tweak& value) override
    {
        // Index 2 has its own two-value tweak; singles[2] stays unused and only keeps the other
        // indices in line with the array.
        if (index == 2)
            amount.copyFrom (value);
        else
            singles[(size_t) index].copyFrom (value);
        ++sets;
        notifyChanged();
    }

    std::array<fx::MultiTweak<1>, 4> singles;
    fx::MultiTweak<2> amount;
    int sets = 0;
};

juce::MemoryBlock sheetOf (double gain, double mix, double first, double second)
{
    SheetTarget source;
    source.setTweak (0, fx_test::valueOf (gain));
    source.setTweak (1, fx_test::valueOf (mix));
    source.setTweak (2, fx_test::both (first, second));
    fx::TweakSheetModel model;
    model.capture (source);
    model.setUserTag (2);
    return model.write();
}

// Offsets used with this: total size at 0, header size at 4, version at 8, user tag at 12, record
// count at 16, size of all records at 20, first record at 24.
std::uint32_t fieldAt (const juce::MemoryBlock& bytes, int offset)
{
    return (std::uint32_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + offset);
}

TEST (TweakSheet, RoundTripsItsValuesWithTheirCrc)
{
    // A header of 24 bytes, 4 records of 80 and a trailer of 8 make 352. The trailer holds its own
    // size and then the CRC, so the CRC sits 4 bytes past the end of the records.
    const auto bytes = sheetOf (0.25, 0.5, 0.75, -1.0);
    // Two one-value tweaks, one two-value tweak, and a tweak of no values: four records.
    ASSERT_EQ (bytes.getSize(), 352u);
    EXPECT_EQ (fieldAt (bytes, 0), 352u);
    EXPECT_EQ (fieldAt (bytes, 16), 4u);
    EXPECT_EQ (fieldAt (bytes, 20), 320u);
    EXPECT_EQ (fieldAt (bytes, 24), 0xDEADBEEFu);
    EXPECT_EQ (fieldAt (bytes, 24 + 320 + 4), fx::tweakSheetCrc (static_cast<const char*> (bytes.getData()) + 24, 320));

    SheetTarget target;
    ASSERT_TRUE (fx::loadTweakSheetFromString (bytes.getData(), bytes.getSize(), target));
    EXPECT_EQ (target.singles[0].getFirstValue(), 0.25);
    EXPECT_EQ (target.singles[1].getFirstValue(), 0.5);
    EXPECT_EQ (target.singles[3].getFirstValue(), 0.0) << "only the first tweak of a name";
    // Amount arrives as two records, so applying the second must keep the value set by the first.
    EXPECT_EQ (target.amount.getValue (0), 0.75);
    EXPECT_EQ (target.amount.getValue (1), -1.0);
    EXPECT_EQ (target.sets, 4) << "one setTweak per record, in order";

    fx::TweakSheetModel model;
    ASSERT_TRUE (fx::readTweakSheetFromMemory (bytes.getData(), bytes.getSize(), model));
    EXPECT_EQ (model.getUserTag(), 2u);
    EXPECT_EQ (model.write(), bytes);

    // A fixed string pins the CRC function itself; the comparison above would hold for any
    // function shared by the writer and the test.
    const char digits[] = "123456789";
    EXPECT_EQ (fx::tweakSheetCrc (digits, 9), 0x31C3);
}

TEST (TweakSheet, RefusesEveryDamagedOrHostileSheetWhole)
{
    const auto good = sheetOf (0.25, 0.5, 0.75, 0.8);
    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> damage;
        bool reads;
    };
    const auto setField = [] (juce::MemoryBlock& b, int offset, std::uint32_t v) { std::memcpy (static_cast<char*> (b.getData()) + offset, &v, 4); };
    // The count 0x3000000 times 80 is exactly 0xF0000000, so count and size agree and only a
    // comparison with the real length can refuse that sheet. The flipped byte is byte 32 of the
    // first name field, behind the NUL of "Gain", so the name reads as before and the CRC has to
    // catch it. A size of 31 is one byte short of header plus trailer, 24 + 8.
    const Case cases[] = {
        { "as written", [] (juce::MemoryBlock&) {}, true },
        { "another total size and tag", [&] (juce::MemoryBlock& b) { setField (b, 0, 7); setField (b, 12, 99); }, true },
        { "junk after the trailer", [] (juce::MemoryBlock& b) { b.append ("junk", 4); }, true },
        { "another version", [&] (juce::MemoryBlock& b) { setField (b, 8, 257); }, false },
        { "another header size", [&] (juce::MemoryBlock& b) { setField (b, 4, 28); }, false },
        { "no records", [&] (juce::MemoryBlock& b) { setField (b, 16, 0); }, false },
        { "records size not 80 each", [&] (juce::MemoryBlock& b) { setField (b, 20, 321); }, false },
        { "records beyond the file", [&] (juce::MemoryBlock& b) { setField (b, 16, 0x3000000); setField (b, 20, 0xF0000000); }, false },
        { "a record byte changed", [] (juce::MemoryBlock& b) { static_cast<char*> (b.getData())[24 + 40] ^= 1; }, false },
        { "a short trailer", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 1); }, false },
        { "another trailer size", [&] (juce::MemoryBlock& b) { setField (b, 24 + 320, 9); }, false },
        { "shorter than a header and trailer", [] (juce::MemoryBlock& b) { b.setSize (31); }, false },
        { "empty", [] (juce::MemoryBlock& b) { b.setSize (0); }, false },
    };
    for (const auto& c : cases)
    {
        auto bytes = good;
        c.damage (bytes);
        SheetTarget target;
        EXPECT_EQ (fx::loadTweakSheetFromString (bytes.getData(), bytes.getSize(), target), c.reads) << c.name;
        EXPECT_EQ (target.sets, c.reads ? 4 : 0) << c.name << ": a refused sheet applies nothing";
    }
}

/** A sheet of one record with the given name bytes and value, with a valid CRC. */
juce::MemoryBlock singleRecord (const std::vector<char>& name, double value, std::uint32_t valueIndex = 0)
{
    // One record is 4 + 4 + 64 + 8 = 80 bytes. Short names are padded with zeros; a name of 64
    // bytes fills the field and leaves no NUL.
    juce::MemoryOutputStream records;
    records.writeInt ((int) 0xDEADBEEF);
    records.writeInt ((int) valueIndex);
    char field[64] {};
    std::memcpy (field, name.data(), juce::jmin ((size_t) 64, name.size()));
    records.write (field, 64);
    records.writeDouble (value);
    juce::MemoryOutputStream out;
    // In order: total size 24 + 80 + 8 = 112, header size, version, user tag, record count, size
    // of the records.
    for (const auto v : { 112, 24, 256, 2, 1, 80 })
        out.writeInt (v);
    out << records.getMemoryBlock();
    out.writeInt (8);
    // The CRC covers the records alone and is taken with the bad content already in them, so a
    // refusal comes from that content and not from a CRC mismatch.
    out.writeInt (fx::tweakSheetCrc (records.getData(), records.getDataSize()));
    return out.getMemoryBlock();
}

TEST (TweakSheet, RecordsWithBadNamesOrValuesAreRefusedAndUnknownOnesSkipped)
{
    struct Case
    {
        const char* name;
        std::vector<char> nameBytes;
        double value;
        std::uint32_t valueIndex;
        bool reads;
        int sets;
    };
    const std::vector<char> gain { 'G', 'a', 'i', 'n', 0 };
    // Two outcomes are kept apart: a record that matches no tweak or value of the target is passed
    // over and the load still succeeds, while a malformed name or a non-finite value refuses the
    // sheet. The index 0xFFFFFFFF would be -1 as a signed int, which an upper bound alone would
    // let through. C0 80 spells NUL in two bytes, which UTF-8 forbids.
    const Case cases[] = {
        { "a known name", gain, 0.5, 0, true, 1 },
        { "an unknown name", { 'G', 'a', 'i', 'N', 0 }, 0.5, 0, true, 0 },
        { "a second value of a one-value tweak", gain, 0.5, 1, true, 0 },
        { "a huge value index", gain, 0.5, 0xFFFFFFFF, true, 0 },
        { "NaN", gain, std::nan (""), 0, false, 0 },
        { "infinity", gain, HUGE_VAL, 0, false, 0 },
        { "an overlong UTF-8 form", { 'G', (char) 0xC0, (char) 0x80, 0 }, 0.5, 0, false, 0 },
        { "a lone continuation byte", { 'G', (char) 0x80, 0 }, 0.5, 0, false, 0 },
        { "a name without its NUL", std::vector<char> (64, 'x'), 0.5, 0, false, 0 },
    };
    for (const auto& c : cases)
    {
        const auto bytes = singleRecord (c.nameBytes, c.value, c.valueIndex);
        SheetTarget target;
        EXPECT_EQ (fx::loadTweakSheetFromString (bytes.getData(), bytes.getSize(), target), c.reads) << c.name;
        EXPECT_EQ (target.sets, c.sets) << c.name;
    }
}

TEST (TweakSheet, FilesAreSavedThroughATemporaryFileAndRenamed)
{
    struct Folder
    {
        juce::File folder = test_support::createUniqueTempFolder ("calderwave-sheets-");
        // Also runs when a failed ASSERT leaves the test early.
        ~Folder() { folder.deleteRecursively(); }
        const juce::File& getFile() const { return folder; }
    } folder;
    const auto file = folder.getFile().getChildFile ("sheet.fts");
    SheetTarget source;
    source.setTweak (0, fx_test::valueOf (0.125));
    ASSERT_TRUE (file.replaceWithText ("an old sheet's place"));
    // Saving over an existing file replaces it whole and leaves nothing else behind.
    ASSERT_TRUE (fx::saveTweakableToFile (file, 2, source));
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    SheetTarget target;
    EXPECT_TRUE (fx::loadTweakSheetFromFile (file, target));
    EXPECT_EQ (target.singles[0].getFirstValue(), 0.125);

    EXPECT_FALSE (fx::saveTweakableToFile (folder.getFile().getChildFile ("missing/sheet.fts"), 2, source));
    EXPECT_FALSE (fx::loadTweakSheetFromFile (folder.getFile().getChildFile ("absent.fts"), target));
    const auto big = folder.getFile().getChildFile ("big.fts");
    ASSERT_TRUE (big.create().wasOk());
    {
        // The inner scope closes the stream before the load, so the file has its full size by
        // then: 8 MiB plus one byte, reached by seeking instead of writing it all.
        juce::FileOutputStream out (big);
        out.setPosition (8 * 1024 * 1024);
        out.writeByte (0);
    }
    EXPECT_FALSE (fx::loadTweakSheetFromFile (big, target)) << "larger than any sheet: not read";
}

TEST (TweakSheet, LongNamesAreCutAtACharacterBoundary)
{
    struct LongName : SheetTarget
    {
        const fx::TweakInfo& getTweakInfo (int index) const override
        {
            // 40 characters of two bytes make 80 bytes, but only 63 fit in the field beside the
            // NUL. A cut at 63 would leave half of the 32nd character, which is not valid UTF-8;
            // the final read checks that the shortened name is accepted.
            static const fx::TweakInfo info { juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 40), fx::TweakInfo::real, 0, 3, 0.0, 1 };
            return index == 0 ? info : getInvalidInfo();
        }
        int getNumTweaks() const override { return 1; }
    } source;
    fx::TweakSheetModel model;
    model.capture (source);
    ASSERT_EQ (model.getRecords().size(), 1u);
    const auto& name = model.getRecords()[0].name;
    EXPECT_EQ (std::strlen (name.data()), 62u) << "31 two-byte characters fit before the NUL";
    fx::TweakSheetModel back;
    const auto bytes = model.write();
    EXPECT_TRUE (back.read (bytes.getData(), bytes.getSize()));
}

} // namespace
