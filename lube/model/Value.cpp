/*
 * Implements a value that pairs a type pointer with a data block and leaves the meaning of the
 * block to the type. Typed setters run through setTyped, which replaces type and data together and
 * then informs the listeners; assignment reaches the same result through swap. When the type is
 * observable, the value also listens to the object in its data, so it must detach while the old
 * type and data are still in place and attach once the new ones are. Type change notifications go
 * out before the general change notification.
 */
#include "lube/model/Value.h"

#include "lube/model/BoolType.h"
#include "lube/model/DoubleType.h"
#include "lube/model/FloatType.h"
#include "lube/model/IdType.h"
#include "lube/model/IndexType.h"
#include "lube/model/InputStreamType.h"
#include "lube/model/Int16Type.h"
#include "lube/model/Int32Type.h"
#include "lube/model/Int64Type.h"
#include "lube/model/Int8Type.h"
#include "lube/model/StringType.h"
#include "lube/model/Types.h"
#include "lube/model/Uint16Type.h"
#include "lube/model/Uint32Type.h"
#include "lube/model/Uint64Type.h"
#include "lube/model/Uint8Type.h"
#include "lube/model/UndefinedType.h"

#include <functional>
#include <ostream>

namespace lube
{

namespace value_access
{

/** The native value when the data holds T's kind, else T's zero. */
template <typename T>
T read (const ValueData& data) noexcept
{
    // There is no conversion between kinds: a value set with setInt32 (5) gives 0.0 from
    // getDouble, not 5.0.
    return data.is<T>() ? data.get<T>() : T {};
}

} // namespace value_access

Value::Value() noexcept : type (&UndefinedType::getInstance()) {}

// Native data can be written straight into the fresh block, and no notification is needed because
// a value under construction has no listeners yet.
#define LUBE_VALUE_NATIVE_CONSTRUCTOR(Native, TypeClass) \
    Value::Value (Native native) : type (&TypeClass::getInstance()) { data.set<Native> (native); }

LUBE_VALUE_NATIVE_CONSTRUCTOR (std::int8_t, Int8Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::uint8_t, Uint8Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::int16_t, Int16Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::uint16_t, Uint16Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::int32_t, Int32Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::uint32_t, Uint32Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::int64_t, Int64Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (std::uint64_t, Uint64Type)
LUBE_VALUE_NATIVE_CONSTRUCTOR (float, FloatType)
LUBE_VALUE_NATIVE_CONSTRUCTOR (double, DoubleType)
LUBE_VALUE_NATIVE_CONSTRUCTOR (bool, BoolType)
#undef LUBE_VALUE_NATIVE_CONSTRUCTOR

Value::Value (const Id& id) : type (&IdType::getInstance())
{
    IdType::setConverted (data, id);
}

Value::Value (const Index& index) : type (&IndexType::getInstance())
{
    IndexType::setConverted (data, index);
}

Value::Value (const juce::String& text) : type (&StringType::getInstance())
{
    StringType::getInstance().initialise (data, text);
}

// Only type and data are copied. The reference count and the listeners belong to the individual
// value, so the copy starts with its own.
Value::Value (const Value& other) : core::RefCounted(), ObjectListener(), type (other.type)
{
    type->copy (other.data, data);
}

Value::Value (Value&& other) noexcept : core::RefCounted(), ObjectListener(), type (other.type)
{
    // The object knows its listener by address, so the source has to be removed before its data
    // leaves and this value added after the data arrives. The source ends up undefined with the
    // empty block and can still be destroyed or assigned; its listeners are not told.
    other.detachFromObject();
    data.swap (other.data);
    other.type = &UndefinedType::getInstance();
    attachToObject();
}

Value& Value::operator= (const Value& other)
{
    if (this != &other)
    {
        // The copy is made first, so if copying throws, this value is unchanged. After the swap
        // the temporary holds the old content and destroys it; the listeners of this value stay
        // and are notified by swap.
        Value copy (other);
        swap (copy);
    }

    return *this;
}

Value& Value::operator= (Value&& other)
{
    if (this != &other)
        swap (other);

    return *this;
}

Value::~Value()
{
    // Detaching reads the object from the data, so it has to come before destroy.
    detachFromObject();
    type->destroy (data);
}

// Typed access ----------------------------------------------------------------------------------

bool Value::isUndefined() const noexcept { return type == &UndefinedType::getInstance(); }
// These tests compare the exact type instance, so derived types do not count: a value of TextType
// is not isString, although getString reads its text.
bool Value::isBool() const noexcept      { return type == &BoolType::getInstance(); }
bool Value::isInt8() const noexcept      { return type == &Int8Type::getInstance(); }
bool Value::isUint8() const noexcept     { return type == &Uint8Type::getInstance(); }
bool Value::isInt16() const noexcept     { return type == &Int16Type::getInstance(); }
bool Value::isUint16() const noexcept    { return type == &Uint16Type::getInstance(); }
bool Value::isInt32() const noexcept     { return type == &Int32Type::getInstance(); }
bool Value::isUint32() const noexcept    { return type == &Uint32Type::getInstance(); }
bool Value::isInt64() const noexcept     { return type == &Int64Type::getInstance(); }
bool Value::isUint64() const noexcept    { return type == &Uint64Type::getInstance(); }
bool Value::isFloat() const noexcept     { return type == &FloatType::getInstance(); }
bool Value::isDouble() const noexcept    { return type == &DoubleType::getInstance(); }
bool Value::isId() const noexcept        { return type == &IdType::getInstance(); }
bool Value::isIndex() const noexcept     { return type == &IndexType::getInstance(); }
bool Value::isString() const noexcept    { return type == &StringType::getInstance(); }

// The getters go by the kind of the stored data, not by the type, and give zero or false when the
// kind differs.
bool Value::getBool() const noexcept             { return value_access::read<bool> (data); }
std::int8_t Value::getInt8() const noexcept      { return value_access::read<std::int8_t> (data); }
std::uint8_t Value::getUint8() const noexcept    { return value_access::read<std::uint8_t> (data); }
std::int16_t Value::getInt16() const noexcept    { return value_access::read<std::int16_t> (data); }
std::uint16_t Value::getUint16() const noexcept  { return value_access::read<std::uint16_t> (data); }
std::int32_t Value::getInt32() const noexcept    { return value_access::read<std::int32_t> (data); }
std::uint32_t Value::getUint32() const noexcept  { return value_access::read<std::uint32_t> (data); }
std::int64_t Value::getInt64() const noexcept    { return value_access::read<std::int64_t> (data); }
std::uint64_t Value::getUint64() const noexcept  { return value_access::read<std::uint64_t> (data); }
float Value::getFloat() const noexcept           { return value_access::read<float> (data); }
double Value::getDouble() const noexcept         { return value_access::read<double> (data); }

Id Value::getId() const noexcept
{
    return Id (value_access::read<std::uint64_t> (data));
}

Index Value::getIndex() const noexcept
{
    // Other kinds give none rather than 0, because 0 is a valid position.
    return data.is<std::int64_t>() ? Index (data.get<std::int64_t>()) : Index::none;
}

const juce::String& Value::getString() const noexcept
{
    // Only the string types hold a juce::String behind their pointer.
    const bool holdsText = dynamic_cast<const StringType*> (type) != nullptr;
    // For other types an empty block is passed, since their pointer may lead to something that is
    // not a string.
    return StringType::getText (holdsText ? data : ValueData {});
}

// Common path of the typed setters. The write callback stores the new data and is told whether the
// type stayed the same. With true, the old data is still there and the callback must replace or
// reuse it; with false, the old data has already been destroyed by its own type.
template <typename Write>
void Value::setTyped (const Type& newType, Write&& write)
{
    if (type == &newType)
    {
        write (true);
    }
    else
    {
        // The order matters: detaching and destroying need the old type together with its data, so
        // the type pointer changes only after them. Listeners are called last and find a complete
        // value.
        detachFromObject();
        type->destroy (data);
        type = &newType;
        write (false);
        attachToObject();
        notifyTypeChanged();
    }

    // Sent even when the new data equals the old, as nothing here compares them.
    notifyChanged();
}

// The same-type flag can be ignored because native data owns nothing that would have to be
// released first.
#define LUBE_VALUE_NATIVE_SETTER(Name, Native, TypeClass) \
    void Value::set##Name (Native native) \
    { \
        setTyped (TypeClass::getInstance(), [&] (bool) { data.set<Native> (native); }); \
    }

LUBE_VALUE_NATIVE_SETTER (Bool, bool, BoolType)
LUBE_VALUE_NATIVE_SETTER (Int8, std::int8_t, Int8Type)
LUBE_VALUE_NATIVE_SETTER (Uint8, std::uint8_t, Uint8Type)
LUBE_VALUE_NATIVE_SETTER (Int16, std::int16_t, Int16Type)
LUBE_VALUE_NATIVE_SETTER (Uint16, std::uint16_t, Uint16Type)
LUBE_VALUE_NATIVE_SETTER (Int32, std::int32_t, Int32Type)
LUBE_VALUE_NATIVE_SETTER (Uint32, std::uint32_t, Uint32Type)
LUBE_VALUE_NATIVE_SETTER (Int64, std::int64_t, Int64Type)
LUBE_VALUE_NATIVE_SETTER (Uint64, std::uint64_t, Uint64Type)
LUBE_VALUE_NATIVE_SETTER (Float, float, FloatType)
LUBE_VALUE_NATIVE_SETTER (Double, double, DoubleType)
#undef LUBE_VALUE_NATIVE_SETTER

void Value::setId (const Id& id)
{
    setTyped (IdType::getInstance(), [&] (bool) { IdType::setConverted (data, id); });
}

void Value::setIndex (const Index& index)
{
    setTyped (IndexType::getInstance(), [&] (bool) { IndexType::setConverted (data, index); });
}

void Value::setString (const juce::String& text)
{
    const auto& stringType = StringType::getInstance();
    setTyped (stringType, [&] (bool sameType)
    {
        // With the same type there is already a string to assign to; otherwise the block has no
        // text yet and must be initialised.
        if (sameType)
            stringType.assign (data, text);
        else
            stringType.initialise (data, text);
    });
}

void Value::setInputStream (core::Owned<juce::InputStream>&& stream)
{
    const auto& streamType = InputStreamType::getInstance();
    setTyped (streamType, [&] (bool sameType)
    {
        // setTyped destroys old data only when the type changes, so a stream being replaced by
        // another has to be released here before the new one is taken over.
        if (sameType)
            streamType.destroy (data);

        streamType.take (data, std::move (stream));
    });
}

void Value::setTypedData (const Type& newType, const std::function<void (ValueData&, bool)>& write)
{
    // The caller's function receives the flag unchanged and so has the same duty towards existing
    // data as the setters above.
    setTyped (newType, [&] (bool sameType) { write (data, sameType); });
}

const juce::String& Value::getTypeName() const noexcept
{
    return Types::getInstance().getName (type);
}

// Listeners -------------------------------------------------------------------------------------

void Value::addListener (ValueListener* listener)
{
    // The notifier is made for the first listener, so values that nobody observes carry none and
    // skip notification altogether.
    if (notifier.isNull())
        notifier = core::Owned<core::Notifier<Value, ValueListener>> (new core::Notifier<Value, ValueListener>());

    notifier->addListener (listener);
}

void Value::removeListener (ValueListener* listener)
{
    if (notifier.isNotNull())
        notifier->removeListener (listener);
}

void Value::notifyTypeChanged()
{
    if (notifier.isNotNull())
    {
        core::NullaryNotification<Value, ValueListener, &ValueListener::valueTypeChanged> notification;
        notifier->notify (this, notification);
    }
}

void Value::notifyChanged()
{
    if (notifier.isNotNull())
    {
        core::NullaryNotification<Value, ValueListener, &ValueListener::valueChanged> notification;
        notifier->notify (this, notification);
    }
}

void Value::detachFromObject()
{
    // Uses the current type and data, so callers must run it before changing either of them.
    if (type->isObservable())
        type->removeObjectListener (data, this);
}

void Value::attachToObject()
{
    if (type->isObservable())
        type->addObjectListener (data, this);
}

void Value::objectChanged (Object*)
{
    // A change inside the held object is reported as a change of type as well, although the type
    // pointer stays the same.
    notifyTypeChanged();
    notifyChanged();
}

// Order -----------------------------------------------------------------------------------------

int Value::compare (const Value& other) const
{
    // Values of different types are never equal, whatever they hold: an int32 1 and a double 1.0
    // differ. Their order follows the addresses of the type instances, so it holds within one
    // process but must not be stored or expected in another run.
    if (type != other.type)
        return std::less<const Type*>() (type, other.type) ? -1 : 1;

    if (type->areComparable (data, other.data))
        return type->compare (data, other.data);

    // Values without an order of their own: those that hold an object by its identity; the
    // others by kind and bytes, which stay put when values move (a sort moves them).
    if (data.isPointer() || other.data.isPointer())
    {
        // std::less orders unrelated pointers consistently, which the plain operator does not
        // guarantee.
        const auto* a = data.getDataAddress();
        const auto* b = other.data.getDataAddress();
        return std::less<const void*>() (a, b) ? -1 : (std::less<const void*>() (b, a) ? 1 : 0);
    }

    if (data.kind != other.data.kind)
        return data.kind < other.data.kind ? -1 : 1;

    // This gives a consistent order, not a numeric one: the bytes 00 01 come before 01 00, even
    // where they are the little-endian forms of 256 and 1. The result is reduced to -1, 0 or 1.
    const int bytes = std::memcmp (data.bytes, other.data.bytes, sizeof (data.bytes));
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

// Exchanges type and data, while listeners stay with their value and learn of its new content.
void Value::swap (Value& other)
{
    if (type == other.type)
    {
        data.swap (other.data);
    }
    else
    {
        // Both values leave their objects before anything is exchanged, because afterwards each
        // would look for itself in the other's object.
        detachFromObject();
        other.detachFromObject();
        std::swap (type, other.type);
        data.swap (other.data);
        attachToObject();
        other.attachToObject();
        // Notifications wait until both values are complete, as a listener may read either one.
        notifyTypeChanged();
        other.notifyTypeChanged();
    }

    notifyChanged();
    other.notifyChanged();
}

// Capability forwards ---------------------------------------------------------------------------

ValueEditor* Value::createEditor()                  { return type->createEditor(); }
bool Value::isEditorOf (ValueEditor* editor)         { return type->isEditorOf (data, editor); }
Index Value::getStateCount()                         { return type->getStateCount(); }
Index Value::getStateIndex()                         { return type->getStateIndex (data); }
bool Value::getLogic()                               { return type->getLogic (data); }
double Value::getNumber()                            { return type->toNumber (data); }
core::Owned<NumberFormatter> Value::createNumberFormatter() { return type->createNumberFormatter(); }

void Value::setStateIndex (Index index)
{
    type->setStateIndex (data, index);
    // The type's setter returns no result, so listeners are notified even if the state is the same
    // as before.
    notifyChanged();
}

void Value::setLogic (bool state)
{
    type->setLogic (data, state);
    notifyChanged();
}

Range<double> Value::getDomain()
{
    // What callers see for a type without a domain: the empty open interval ]0, 0[.
    Range<double> domain (0.0, true, 0.0, true);
    type->getDomain (data, domain);
    return domain;
}

bool Value::setNumber (double number)
{
    // A refused number leaves the payload as it was, so no listener is called.
    if (! type->fromNumber (data, number))
        return false;

    notifyChanged();
    return true;
}

std::ostream& operator<< (std::ostream& stream, const Value& value)
{
    // Types with a text form print it; the others print their registered name and data address,
    // which identifies the instance but cannot be read back.
    if (value.type->isSerializable())
        return stream << value.type->toText (value.data);

    return stream << "(" << value.getTypeName() << " instance at " << value.data.getDataAddress() << ")";
}

} // namespace lube
