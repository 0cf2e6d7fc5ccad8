// Feeds arbitrary bytes to the value parsers. Besides crashes and sanitizer reports it checks that
// every accepted text round-trips: what a type writes for the value it read, it reads back as the
// same value.

#include "base/vice/TextUtilities.h"
#include "lube/model/BoolType.h"
#include "lube/model/BytesType.h"
#include "lube/model/DateAndTimeType.h"
#include "lube/model/DecimalNumberFormatter.h"
#include "lube/model/DoubleType.h"
#include "lube/model/FileType.h"
#include "lube/model/FloatType.h"
#include "lube/model/IdType.h"
#include "lube/model/IndexType.h"
#include "lube/model/Int16Type.h"
#include "lube/model/Int32Type.h"
#include "lube/model/Int64Type.h"
#include "lube/model/Int8Type.h"
#include "lube/model/RelativeTimeMsecType.h"
#include "lube/model/SampleRateType.h"
#include "lube/model/StringType.h"
#include "lube/model/TextSearch.h"
#include "lube/model/TimeSecsType.h"
#include "lube/model/Types.h"
#include "lube/model/Uint16Type.h"
#include "lube/model/Uint32Type.h"
#include "lube/model/Uint64Type.h"
#include "lube/model/Uint8Type.h"
#include "lube/model/UndefinedType.h"
#include "lube/text/StringTextSource.h"
#include "lube/text/TokenStreamInternals.h"
#include "lube/text/ValueScanner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace value_parsers_fuzz
{

// Keeps a text source together with the token stream that reads it. The source must stay declared
// before the tokens: members are built in declaration order, and the token stream's constructor is
// handed the source.
struct Stream
{
    explicit Stream (const juce::String& text)
        : source (text), tokens (new lube::TokenStreamInternals (source, lube::ValueScanner::getInstance()))
    {
    }

    // Looks at the next token to tell whether a reader used the whole text; a value followed by
    // anything else does not count as read.
    bool atEnd() { return tokens->peekToken (1) == lube::ValueScanner::endOfInput; }

    lube::StringTextSource source;
    core::Ref<lube::TokenStreamInternals> tokens;
};

// Unlike assert, this still stops the run in a build that defines NDEBUG.
void require (bool condition)
{
    if (! condition)
        std::abort();
}

/** Reads one value of the type; when the whole text was a value, its text form must read back. */
void checkType (const lube::Type& type, const juce::String& text)
{
    lube::ValueData first;
    Stream stream (text);
    // The end is looked at only after a successful read. A text that starts with a value but goes
    // on is treated as not read and skips the round trip.
    const bool read = type.fromText (first, stream.tokens) && stream.atEnd();

    if (read)
    {
        const auto written = type.toText (first);
        lube::ValueData second;
        Stream again (written);
        require (type.fromText (second, again.tokens) && again.atEnd());
        // The written form may differ from the input, so values are compared first, then the two
        // written forms. A type that accepts not-a-number has to compare it as equal to itself
        // here, which plain == would not do.
        require (type.compare (first, second) == 0);
        require (type.toText (second) == written);
        type.destroy (second);
    }

    // Display texts of whatever was read: sizes, dates, durations and rates of any number.
    if (read && type.isPrettyPrintable())
        type.prettyPrint (first);

    // Runs on every path, after a refused or partial read too, so fromText must leave the value in
    // a state that destroy accepts even when it fails.
    type.destroy (first);
}

// Round-trips a search through its serialised form. The two searches are compared by that text
// alone, and the accepted input is then searched with the very search it describes; whether it
// matches does not matter.
void checkTextSearch (const juce::String& text)
{
    lube::TextSearch search;
    Stream stream (text);

    if (search.deserialize (stream.tokens) && stream.atEnd())
    {
        lube::TextSearch again;
        Stream written (search.serialize());
        require (again.deserialize (written.tokens) && written.atEnd());
        require (again.serialize() == search.serialize());
        search.matches (text);
    }
}

// Prints an accepted number through two formatters built with other settings. The printed texts
// are dropped, so no round trip is asked for here; infinities and not-a-number stop at the finite
// check.
void checkFormatter (const juce::String& text)
{
    const lube::DecimalNumberFormatter formatter (-1, " Hz", true);
    double number = 0.0;

    if (formatter.parse (text, number) && std::isfinite (number))
    {
        const lube::DecimalNumberFormatter exact (0, " Hz", false);
        exact.format (number);
        lube::DecimalNumberFormatter (3, {}, true).format (number);
    }
}

} // namespace value_parsers_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size);

    // Holds addresses of shared instances and owns none. A new type is checked only once it is
    // listed here; including its header is not enough. Each type gets a fresh stream in checkType,
    // so none sees a text half read by another.
    const lube::Type* types[] = {
        &lube::Int8Type::getInstance(), &lube::Uint8Type::getInstance(), &lube::Int16Type::getInstance(),
        &lube::Uint16Type::getInstance(), &lube::Int32Type::getInstance(), &lube::Uint32Type::getInstance(),
        &lube::Int64Type::getInstance(), &lube::Uint64Type::getInstance(), &lube::FloatType::getInstance(),
        &lube::DoubleType::getInstance(), &lube::BoolType::getInstance(), &lube::IdType::getInstance(),
        &lube::IndexType::getInstance(), &lube::StringType::getInstance(), &lube::UndefinedType::getInstance(),
        &lube::BytesType::getInstance(), &lube::TimeType::getInstance(), &lube::TimeSecsType::getInstance(),
        &lube::DateType::getInstance(), &lube::DateAndTimeType::getInstance(), &lube::RelativeTimeType::getInstance(),
        &lube::RelativeTimeMsecType::getInstance(), &lube::SampleRateType::getInstance(), &lube::FileType::getInstance(),
    };

    for (const auto* type : types)
        value_parsers_fuzz::checkType (*type, text);

    // Type names as a hand-edited file or a peer would send them.
    lube::Types::getInstance().getType (text);

    value_parsers_fuzz::checkTextSearch (text);
    value_parsers_fuzz::checkFormatter (text);
    vice::unquoteText (text, '"', '\\');
    return 0;
}
