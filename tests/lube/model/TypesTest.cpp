/*
 * Pins the type registry to a fixed table of names and numbers. The table is checked in both
 * directions, from name, number or position to the type object and from the type object back to
 * its name and number. Other tests cover failed lookups, a second registration under a name
 * already taken, and the type name that a value reports. Tests that only look things up share the
 * global registry, while the one that registers types builds its own.
 */
#include "lube/model/AtomicStringType.h"
#include "lube/model/BoolType.h"
#include "lube/model/BytesType.h"
#include "lube/model/CaseInsensitiveStringType.h"
#include "lube/model/DateAndTimeType.h"
#include "lube/model/DoubleType.h"
#include "lube/model/FileType.h"
#include "lube/model/FloatType.h"
#include "lube/model/IdType.h"
#include "lube/model/IndexType.h"
#include "lube/model/InputStreamType.h"
#include "lube/model/Int16Type.h"
#include "lube/model/Int32Type.h"
#include "lube/model/Int64Type.h"
#include "lube/model/Int8Type.h"
#include "lube/model/LimitedInsensitiveStringType.h"
#include "lube/model/LimitedTextType.h"
#include "lube/model/PrettyBoolSelectorType.h"
#include "lube/model/PrettyBoolType.h"
#include "lube/model/RelativeTimeMsecType.h"
#include "lube/model/SampleRateType.h"
#include "lube/model/StringType.h"
#include "lube/model/TextType.h"
#include "lube/model/TimeSecsType.h"
#include "lube/model/Types.h"
#include "lube/model/Uint16Type.h"
#include "lube/model/Uint32Type.h"
#include "lube/model/Uint64Type.h"
#include "lube/model/Uint8Type.h"
#include "lube/model/UndefinedType.h"
#include "lube/model/Value.h"
#include "lube/model/WhitespaceInsensitiveStringType.h"

#include <gtest/gtest.h>

namespace types_test
{

// One row of the expected registry. The type is held as a pointer because lookups answer with the
// address of the type object, and the tests compare addresses.
struct Entry
{
    // Numbers run from 0 without gaps, so each is also the position of its type in the registry.
    std::uint64_t id;
    const char* name;
    const lube::Type* type;
};

// The names and numbers are stored in files: they must never change.
const Entry table[] = {
    { 0, "void", &lube::UndefinedType::getInstance() },
    { 1, "bool", &lube::BoolType::getInstance() },
    { 2, "uint8", &lube::Uint8Type::getInstance() },
    { 3, "uint16", &lube::Uint16Type::getInstance() },
    { 4, "uint32", &lube::Uint32Type::getInstance() },
    { 5, "uint64", &lube::Uint64Type::getInstance() },
    { 6, "int8", &lube::Int8Type::getInstance() },
    { 7, "int16", &lube::Int16Type::getInstance() },
    { 8, "int32", &lube::Int32Type::getInstance() },
    { 9, "int64", &lube::Int64Type::getInstance() },
    { 10, "float", &lube::FloatType::getInstance() },
    { 11, "double", &lube::DoubleType::getInstance() },
    { 12, "Index", &lube::IndexType::getInstance() },
    { 13, "Id", &lube::IdType::getInstance() },
    { 14, "String", &lube::StringType::getInstance() },
    { 15, "File", &lube::FileType::getInstance() },
    { 16, "InputStream", &lube::InputStreamType::getInstance() },
    { 17, "RelativeTime", &lube::RelativeTimeType::getInstance() },
    { 18, "RelativeTimeMsec", &lube::RelativeTimeMsecType::getInstance() },
    { 19, "Date", &lube::DateType::getInstance() },
    { 20, "Time", &lube::TimeType::getInstance() },
    { 21, "TimeSecs", &lube::TimeSecsType::getInstance() },
    { 22, "SampleRate", &lube::SampleRateType::getInstance() },
    { 23, "Bytes", &lube::BytesType::getInstance() },
    { 24, "PrettyBool", &lube::PrettyBoolType::getInstance() },
    { 25, "CaseInsensitiveString", &lube::CaseInsensitiveStringType::getInstance() },
    { 26, "LimitedInsensitiveString", &lube::LimitedInsensitiveStringType::getInstance() },
    { 27, "WhiteSpaceInsensitiveString", &lube::WhitespaceInsensitiveStringType::getInstance() },
    { 28, "AtomicString", &lube::AtomicStringType::getInstance() },
    { 29, "Text", &lube::TextType::getInstance() },
    { 30, "LimitedText", &lube::LimitedTextType::getInstance() },
};

// Checks each row through seven lookups.
TEST (TypesTest, EveryRegisteredTypeIsFoundByNameNumberAndPosition)
{
    const auto& types = lube::Types::getInstance();
    // The loop below would not notice a registered type that has no row here; the count does. It
    // is an ASSERT because rows checked against a registry of another size would only add noise.
    ASSERT_EQ (types.getNumTypes().getValue(), (std::int64_t) std::size (table));

    for (const auto& entry : table)
    {
        SCOPED_TRACE (entry.name);
        const lube::Id id (entry.id);
        EXPECT_EQ (types.getType (juce::String (entry.name)), entry.type);
        EXPECT_EQ (types.getType (id), entry.type);
        // Position and number agree only while the built-in types are registered in the order of
        // their numbers.
        EXPECT_EQ (types.getType (lube::Index ((std::int64_t) entry.id)), entry.type);
        EXPECT_EQ (types.getId (entry.type), id);
        EXPECT_EQ (types.getId (juce::String (entry.name)), id);
        EXPECT_EQ (types.getName (entry.type), entry.name);
        EXPECT_EQ (types.getName (id), entry.name);
    }
}

// Lookups neither fold case nor trim, and an unknown name gives a null type and the null id.
TEST (TypesTest, NamesMatchExactly)
{
    const auto& types = lube::Types::getInstance();

    // "WhitespaceInsensitiveString" is the spelling of the C++ class; the stored name has a
    // capital S in "WhiteSpace" and must stay that way. The last text is a valid name followed by
    // two bytes that are not well-formed UTF-8, which must not be skipped to find int32.
    for (const auto* name : { "Int32", "WhitespaceInsensitiveString", " int32", "int32 ", "", "VOID", "int32\xc0\xae" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (types.getType (juce::String (name)), nullptr);
        // The null id has the value 0, which is also the number of "void". An id alone therefore
        // cannot tell an unknown name from "void"; the type pointer above can.
        EXPECT_EQ (types.getId (juce::String (name)), lube::Id());
    }
}

// These lookups fail quietly, with an empty name, the null id or a null pointer.
TEST (TypesTest, UnknownTypesAndNumbersHaveNoNameAndTheNullId)
{
    const auto& types = lube::Types::getInstance();
    // The two types exist and can be used, but are not in the registry. A null pointer is treated
    // like any other unregistered type.
    const lube::Type* unregistered[] = { &lube::DateAndTimeType::getInstance(), &lube::PrettyBoolSelectorType::getInstance(), nullptr };

    for (const auto* type : unregistered)
    {
        EXPECT_EQ (types.getId (type), lube::Id());
        EXPECT_EQ (types.getName (type), "");
    }

    EXPECT_EQ (types.getName (lube::Id (99)), "");
    // The last row has number 30, so 31 is the first free number and also the first position past
    // the end.
    EXPECT_EQ (types.getType (lube::Id (31)), nullptr);
    EXPECT_EQ (types.getType (lube::Index (31)), nullptr);
    // Negative positions must be refused as such, and not turned into large unsigned ones.
    EXPECT_EQ (types.getType (lube::Index (-1)), nullptr);
    EXPECT_EQ (types.getType (lube::Index (std::numeric_limits<std::int64_t>::min())), nullptr);
}

// Lookups by name and number move to the new type, while the older type can still be asked for its
// name.
TEST (TypesTest, ALaterRegistrationTakesTheNameAndNumberOver)
{
    // A registry of its own, already filled with the built-in types, so the shared one stays as
    // the other tests expect it.
    lube::Types types;
    types.registerType (&lube::DateAndTimeType::getInstance(), "Date", lube::Id (19));

    EXPECT_EQ (types.getType (juce::String ("Date")), &lube::DateAndTimeType::getInstance());
    EXPECT_EQ (types.getType (lube::Id (19)), &lube::DateAndTimeType::getInstance());
    // 31 built-in types and the new one make 32: a registration under a taken number adds a
    // position and does not replace the old one.
    EXPECT_EQ (types.getNumTypes().getValue(), 32);
    // The type registered first under the name keeps its own entries.
    EXPECT_EQ (types.getName (&lube::DateType::getInstance()), "Date");

    // No built-in type has the number 31, so this registers nothing and the count stays at 32.
    types.registerBuiltin (lube::Id (31));
    EXPECT_EQ (types.getNumTypes().getValue(), 32);
}

// Covers a value without data, two values whose type follows from the constructor argument, and
// one whose type is given explicitly.
TEST (TypesTest, AValueNamesItsType)
{
    EXPECT_EQ (lube::Value().getTypeName(), "void");
    EXPECT_EQ (lube::Value ((std::int32_t) 3).getTypeName(), "int32");
    EXPECT_EQ (lube::Value (juce::String ("x")).getTypeName(), "String");

    lube::Value bytes;
    // The type is passed along with a function that writes the matching payload. The name comes
    // from that type, not from the plain number 5 in the data.
    bytes.setTypedData (lube::BytesType::getInstance(), [] (lube::ValueData& data, bool) { lube::BytesType::set (data, 5); });
    EXPECT_EQ (bytes.getTypeName(), "Bytes");
}

} // namespace types_test
