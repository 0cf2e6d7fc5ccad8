/*
 * Checks the types that give a number a unit or a meaning, such as byte counts, dates, durations
 * and sample rates, and the type that holds a file. A table drives the main test: a text is read
 * into a payload, printed for display, written out and read again. Times are shown in local time,
 * so the tests run in a fixture that sets time zone and locale. The file tests also cover who owns
 * the file behind a payload and which paths are accepted.
 */
#include "lube/model/BytesType.h"
#include "lube/model/DateAndTimeType.h"
#include "lube/model/FileType.h"
#include "lube/model/RelativeTimeMsecType.h"
#include "lube/model/SampleRateType.h"
#include "lube/model/TimeSecsType.h"
#include "lube/model/Value.h"
#include "lube/ui/ValueEditor.h"
#include "tests/lube/model/ValueTextStream.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace unit_types_test
{

using lube_model_test::ValueTextStream;

/** Reads one whole value of the type from the text; false when the text is not exactly one. */
bool read (const lube::Type& type, const juce::String& text, lube::ValueData& payload)
{
    ValueTextStream stream (text);
    // Both halves are needed: fromText takes one value and leaves what follows, so the first
    // number of "1536 1536" could be read, and the second is then found in place of the end. The
    // payload may already be written when the result is false.
    return type.fromText (payload, stream.tokens) && stream.peek() == lube::ValueScanner::endOfInput;
}

struct TextCase
{
    const lube::Type* type;
    const char* text;
    // Durations are cut, not rounded, so 59.9 shows as "00:59", and 0.0004 seconds, less than a
    // millisecond, has no text. The longest duration ends in 12:54 because it matches
    // 9223372036854774784 milliseconds, the largest double below 2 to the power of 63.
    const char* display;
};

// These references must stay above textCases. Objects at namespace level are initialised in the
// order of the file, and the table takes the addresses of the types through them.
const auto& bytes = lube::BytesType::getInstance();
const auto& time = lube::TimeType::getInstance();
const auto& timeSecs = lube::TimeSecsType::getInstance();
const auto& date = lube::DateType::getInstance();
const auto& dateAndTime = lube::DateAndTimeType::getInstance();
const auto& duration = lube::RelativeTimeType::getInstance();
const auto& durationMs = lube::RelativeTimeMsecType::getInstance();
const auto& sampleRate = lube::SampleRateType::getInstance();

// Times are milliseconds since 1970 UTC, shown in Berlin's local time with the C locale's formats.
const TextCase textCases[] = {
    { &bytes, "0", "" },
    { &bytes, "1", "1 Byte" },
    { &bytes, "1536", "1.5 KB" },
    { &bytes, "-5", "-5 Bytes" },
    { &bytes, "3221225472", "3.0 GB" },

    { &time, "0", "" },
    { &timeSecs, "0", "" },
    { &date, "0", "" },
    { &dateAndTime, "0", "" },
    // Noon of the day the clocks go forward, and the hour they jump.
    { &time, "1774778400000", "03/29/26-12:00" },
    { &date, "1774778400000", "03/29/26" },
    { &dateAndTime, "1774778400000", "03/29/26-12:00" },
    { &timeSecs, "1774746000000", "03:00:00" },
    // The hour from 02:00 to 03:00 happens twice when the clocks go back.
    { &timeSecs, "1792888200000", "02:30:00" },
    { &timeSecs, "1792891800000", "02:30:00" },
    { &date, "1709204400000", "02/29/24" },
    { &time, "-86400000", "12/31/69-01:00" },

    { &duration, "3725.5", "01:02:05" },
    { &durationMs, "3725.5", "01:02:05:500" },
    { &duration, "65", "01:05" },
    { &duration, "59.9", "00:59" },
    { &durationMs, "59.9", "00:59:900" },
    { &duration, "0.0004", "" },
    { &durationMs, "0.001", "00:00:001" },
    { &duration, "-65", "-01:05" },
    { &durationMs, "-3725.5", "-01:02:05:500" },
    { &duration, "360000000", "100000:00:00" },
    // Beyond 64-bit milliseconds the text holds at that limit instead of overflowing.
    { &duration, "100000000000000000000000000", "2562047788015:12:54" },
    { &duration, "-100000000000000000000000000", "-2562047788015:12:54" },

    { &sampleRate, "44100", "44100 Hz" },
    { &sampleRate, "48000.5", "48000.5 Hz" },
    { &sampleRate, "0", "N/A" },
    { &sampleRate, "-1", "N/A" },
};

class UnitTypesTest : public testing::Test
{
protected:
    // As a member it is built before each test body and lives until after it. The expected local
    // times depend on it, so tests here use TEST_F with this fixture.
    test_support::BerlinTimeInCLocale environment;
};

// The two 02:30:00 rows are one hour apart, yet each has to come back as the same instant. That
// works only because toText writes the value itself and not its display text.
TEST_F (UnitTypesTest, TextsParsePrintAndRoundTrip)
{
    for (const auto& c : textCases)
    {
        SCOPED_TRACE (c.text);
        lube::ValueData first, second;
        // A failed ASSERT leaves the whole test, so the rows after a broken one are not checked.
        ASSERT_TRUE (read (*c.type, c.text, first));
        EXPECT_TRUE (c.type->isPrettyPrintable());
        EXPECT_EQ (c.type->prettyPrint (first), juce::String (c.display));

        const auto written = c.type->toText (first);
        ASSERT_TRUE (read (*c.type, written, second)) << written;
        EXPECT_EQ (c.type->compare (first, second), 0);
        // Writing again must give the same text, so repeated loading and saving does not change a
        // file.
        EXPECT_EQ (c.type->toText (second), written);
    }
}

// A unit, a leading letter, a second number, no text at all and a number in quotes are all
// refused. The byte type and the duration type are tried with the same texts.
TEST_F (UnitTypesTest, JunkAroundANumberIsNoValue)
{
    lube::ValueData payload;

    for (const auto* text : { "12 KB", "x1536", "1536 1536", "", "\"1536\"" })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (read (bytes, text, payload));
        EXPECT_FALSE (read (duration, text, payload));
    }
}

// Not-a-number compares false with everything and infinity has no digits to show, so both need
// handling apart from the limit that very long durations are held at.
TEST_F (UnitTypesTest, DurationsWithoutANumberHaveNoText)
{
    for (const auto seconds : { std::nan (""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        EXPECT_EQ (lube::RelativeTimeType::describe (seconds, false), "");
        EXPECT_EQ (lube::RelativeTimeType::describe (seconds, true), "");
    }

    lube::ValueData payload;
    // Set directly instead of read from text. The result is the same "N/A" that zero and negative
    // rates show.
    lube::SampleRateType::set (payload, std::nan (""));
    EXPECT_EQ (sampleRate.prettyPrint (payload), "N/A");
}

// The smallest 64-bit number has no positive counterpart, so its sign cannot simply be removed
// before formatting. Only the presence of a text is checked, not its wording.
TEST_F (UnitTypesTest, TheHugestByteCountsStillHaveAText)
{
    lube::ValueData payload;

    for (const auto count : { std::numeric_limits<juce::int64>::max(), std::numeric_limits<juce::int64>::min() })
    {
        lube::BytesType::set (payload, count);
        EXPECT_TRUE (bytes.prettyPrint (payload).isNotEmpty());
    }
}

// The paths include blanks, quotes, which toText has to escape, letters beyond ASCII, and the
// empty path, which must come back empty.
TEST_F (UnitTypesTest, AFileReadsBackFromItsText)
{
    const auto& files = lube::FileType::getInstance();

    for (const auto* path : { "/tmp/plain.wav", "/tmp/with space/and \"quotes\".wav", "/tmp/\xc3\xa9t\xc3\xa9", "" })
    {
        SCOPED_TRACE (path);
        lube::ValueData payload, again;
        // The payload takes over the new file, and reading creates a second one in again, so both
        // are destroyed below. fromUTF8 is needed because the path contains bytes beyond ASCII.
        payload.setPointer (new juce::File (juce::String::fromUTF8 (path)));
        ASSERT_TRUE (read (files, files.toText (payload), again));
        EXPECT_EQ (lube::FileType::getFile (again).getFullPathName(), juce::String::fromUTF8 (path));
        files.destroy (payload);
        files.destroy (again);
    }
}

// A bare word, a quoted relative path and a number are refused. The payload then holds no pointer,
// so there is nothing to destroy here.
TEST_F (UnitTypesTest, AFileIsNeverReadFromARelativePath)
{
    const auto& files = lube::FileType::getInstance();
    lube::ValueData payload;

    for (const auto* text : { "relative", "\"../up/there\"", "42" })
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (read (files, text, payload));
        EXPECT_FALSE (payload.isPointer());
    }
}

TEST_F (UnitTypesTest, AFileValueCopiesItsFile)
{
    lube::Value value;
    value.setTypedData (lube::FileType::getInstance(), [] (lube::ValueData& data, bool)
                        { data.setPointer (new juce::File ("/tmp/copied.wav")); });
    const lube::Value copy (value);

    // The pointers differ while the paths agree: copying a value creates a second file object.
    // Input streams behave differently, as their copies share one stream.
    EXPECT_NE (copy.getData().getPointer(), value.getData().getPointer());
    EXPECT_EQ (lube::FileType::getFile (copy.getData()).getFullPathName(), "/tmp/copied.wav");
}

// Each type is also offered the editor of another type and must refuse it. Date and DateAndTime
// are tried against each other both ways, because they are the easiest to mix up.
TEST_F (UnitTypesTest, EachTypeOffersItsOwnEditor)
{
    struct EditorCase
    {
        const lube::Type* type;
        const lube::Type* other;
    };

    const EditorCase cases[] = {
        { &bytes, &duration },
        { &duration, &bytes },
        { &durationMs, &date },
        { &date, &dateAndTime },
        { &dateAndTime, &date },
    };

    for (const auto& c : cases)
    {
        // Left at its default: the answer here depends on the kind of editor and needs no stored
        // number.
        lube::ValueData payload;
        EXPECT_TRUE (c.type->isEditable());
        std::unique_ptr<lube::ValueEditor> editor (c.type->createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (c.type->isEditorOf (payload, editor.get()));
        std::unique_ptr<lube::ValueEditor> otherEditor (c.other->createEditor());
        EXPECT_FALSE (c.type->isEditorOf (payload, otherEditor.get()));
    }

    EXPECT_FALSE (time.isEditable());
    EXPECT_FALSE (sampleRate.isEditable());
}

} // namespace unit_types_test
