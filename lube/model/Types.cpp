/*
 * Keeps the registry that translates between types, their names, their identifiers and their
 * positions. The constructor walks a fixed table and passes each row through registerBuiltin to
 * registerType, which fills a list and four maps together. Lookups then read one of these
 * containers, and those that go from name to identifier or from identifier to name take two steps
 * through the type pointer. A failed first step yields null, which the second step treats like any
 * unregistered type.
 */
#include "lube/model/Types.h"

#include "lube/model/AtomicStringType.h"
#include "lube/model/BoolType.h"
#include "lube/model/BytesType.h"
#include "lube/model/CaseInsensitiveStringType.h"
#include "lube/model/DateType.h"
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
#include "lube/model/PrettyBoolType.h"
#include "lube/model/RelativeTimeMsecType.h"
#include "lube/model/SampleRateType.h"
#include "lube/model/StringType.h"
#include "lube/model/TextType.h"
#include "lube/model/TimeSecsType.h"
#include "lube/model/Uint16Type.h"
#include "lube/model/Uint32Type.h"
#include "lube/model/Uint64Type.h"
#include "lube/model/Uint8Type.h"
#include "lube/model/UndefinedType.h"
#include "lube/model/WhitespaceInsensitiveStringType.h"

namespace lube
{

namespace types_registry
{

// A row's position in the table is its identifier: "void" is 0, "bool" 1 and "uint8" 2. Inserting
// or reordering rows would therefore renumber the types behind them; a new row belongs at the end.
struct Builtin
{
    const char* name;
    const Type& (*getType)();
};

// Each getInstance returns a reference to its own class. This wrapper returns the base class
// instead, which gives all rows one function pointer type and delays making an instance until its
// row is registered.
template <typename T>
const Type& instanceOf() { return T::getInstance(); }

/** The built-in types by identifier. These names are stored in files and sent to peers. */
const Builtin builtins[] = {
    { "void", instanceOf<UndefinedType> },
    { "bool", instanceOf<BoolType> },
    { "uint8", instanceOf<Uint8Type> },
    { "uint16", instanceOf<Uint16Type> },
    { "uint32", instanceOf<Uint32Type> },
    { "uint64", instanceOf<Uint64Type> },
    { "int8", instanceOf<Int8Type> },
    { "int16", instanceOf<Int16Type> },
    { "int32", instanceOf<Int32Type> },
    { "int64", instanceOf<Int64Type> },
    { "float", instanceOf<FloatType> },
    { "double", instanceOf<DoubleType> },
    { "Index", instanceOf<IndexType> },
    { "Id", instanceOf<IdType> },
    { "String", instanceOf<StringType> },
    { "File", instanceOf<FileType> },
    { "InputStream", instanceOf<InputStreamType> },
    { "RelativeTime", instanceOf<RelativeTimeType> },
    { "RelativeTimeMsec", instanceOf<RelativeTimeMsecType> },
    { "Date", instanceOf<DateType> },
    { "Time", instanceOf<TimeType> },
    { "TimeSecs", instanceOf<TimeSecsType> },
    { "SampleRate", instanceOf<SampleRateType> },
    { "Bytes", instanceOf<BytesType> },
    { "PrettyBool", instanceOf<PrettyBoolType> },
    { "CaseInsensitiveString", instanceOf<CaseInsensitiveStringType> },
    { "LimitedInsensitiveString", instanceOf<LimitedInsensitiveStringType> },
    { "WhiteSpaceInsensitiveString", instanceOf<WhitespaceInsensitiveStringType> },
    { "AtomicString", instanceOf<AtomicStringType> },
    { "Text", instanceOf<TextType> },
    { "LimitedText", instanceOf<LimitedTextType> },
};

} // namespace types_registry

// The maps hold both directions, so that no lookup has to search the list. The type pointers are
// borrowed, and the types must outlive the registry.
struct Types::Record
{
    std::vector<const Type*> types;
    std::map<const Type*, juce::String> names;
    std::map<juce::String, const Type*> typesByName;
    std::map<const Type*, Id> ids;
    std::map<std::uint64_t, const Type*> typesById;
};

Types::Types() : record (std::make_unique<Record>())
{
    for (std::uint64_t id = 0; id < std::size (types_registry::builtins); ++id)
        registerBuiltin (Id (id));
}

Types::~Types() = default;

const Types& Types::getInstance()
{
    // Initialisation of a local static is thread-safe, so concurrent first callers wait until the
    // table is registered.
    static const Types instance;
    return instance;
}

void Types::registerType (const Type* type, const juce::String& name, Id id)
{
    // The list grows on each call, even for a type that is already in it, while the maps
    // overwrite. If a second type takes the name "bool", the name finds the new type, but the
    // earlier type still reports "bool" as its name.
    record->types.push_back (type);
    record->names[type] = name;
    record->typesByName[name] = type;
    record->ids[type] = id;
    record->typesById[id.getValue()] = type;
}

void Types::registerBuiltin (Id id)
{
    // Identifiers are unsigned, so this one test covers the whole range; with 31 rows, 30 is the
    // last one accepted.
    if (id.getValue() >= std::size (types_registry::builtins))
        return;

    const auto& builtin = types_registry::builtins[id.getValue()];
    registerType (&builtin.getType(), builtin.name, id);
}

Index Types::getNumTypes() const noexcept
{
    return Index ((std::int64_t) record->types.size());
}

const Type* Types::getType (Index index) const noexcept
{
    const auto i = index.getValue();
    // The sign is tested before the cast to size_t, which would turn -1 into a huge position.
    return i >= 0 && i < (std::int64_t) record->types.size() ? record->types[(size_t) i] : nullptr;
}

const Type* Types::getType (Id id) const noexcept
{
    const auto found = record->typesById.find (id.getValue());
    return found != record->typesById.end() ? found->second : nullptr;
}

const Type* Types::getType (const juce::String& name) const noexcept
{
    const auto found = record->typesByName.find (name);
    return found != record->typesByName.end() ? found->second : nullptr;
}

Id Types::getId (const Type* type) const noexcept
{
    const auto found = record->ids.find (type);
    // The fallback equals the identifier of "void", so the result alone does not tell an
    // unregistered type from the undefined one.
    return found != record->ids.end() ? found->second : Id();
}

Id Types::getId (const juce::String& name) const noexcept
{
    return getId (getType (name));
}

const juce::String& Types::getName (const Type* type) const noexcept
{
    // The result is a reference, so the empty name needs storage that outlives the call.
    static const juce::String unnamed;
    const auto found = record->names.find (type);
    return found != record->names.end() ? found->second : unnamed;
}

const juce::String& Types::getName (Id id) const noexcept
{
    return getName (getType (id));
}

} // namespace lube
