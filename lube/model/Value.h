#pragma once

#include "base/core/Notifier.h"
#include "base/core/Owned.h"
#include "base/core/RefCounted.h"
#include "lube/model/Id.h"
#include "lube/model/Index.h"
#include "lube/model/NumberFormatter.h"
#include "lube/model/Object.h"
#include "lube/model/Range.h"
#include "lube/model/Type.h"
#include "lube/model/ValueData.h"
#include "lube/model/ValueListener.h"

#include <cstdint>
#include <functional>
#include <iosfwd>

namespace lube
{

/** A typed, observable, reference-counted value: a type object that says what the value is and
    what can be done with it, and a small data block that only the type interprets.
    Values have no lock: one thread uses a value at a time; listeners are called on that thread. */
class Value : public core::RefCounted, public ObjectListener
{
public:
    /** The undefined value. */
    Value() noexcept;

    Value (std::int8_t);
    Value (std::uint8_t);
    Value (std::int16_t);
    Value (std::uint16_t);
    Value (std::int32_t);
    Value (std::uint32_t);
    Value (std::int64_t);
    Value (std::uint64_t);
    Value (float);
    Value (double);
    Value (bool);
    Value (const Id&);
    Value (const Index&);
    Value (const juce::String&);

    /** A text literal would otherwise silently make a bool; say juce::String. */
    Value (const char*) = delete;

    /** Same type and an equal copy of the data; listeners are not copied. */
    Value (const Value& other);

    /** Takes over type and data, leaving other undefined without notifying anyone. */
    Value (Value&& other) noexcept;

    /** Copies other, then swaps as swap does: this value's listeners stay and are notified. */
    Value& operator= (const Value& other);
    Value& operator= (Value&& other);

    ~Value() override;

    // Typed access. A test is true only for the exact type instance (a value of a derived type
    // is not one). A getter gives 0, false, the null or no-index value or the empty text unless
    // the data holds its kind, so a wrong type never reads data of another kind.
    bool isUndefined() const noexcept;
    bool isDefined() const noexcept { return ! isUndefined(); }

    bool isBool() const noexcept;
    bool isInt8() const noexcept;
    bool isUint8() const noexcept;
    bool isInt16() const noexcept;
    bool isUint16() const noexcept;
    bool isInt32() const noexcept;
    bool isUint32() const noexcept;
    bool isInt64() const noexcept;
    bool isUint64() const noexcept;
    bool isFloat() const noexcept;
    bool isDouble() const noexcept;
    bool isId() const noexcept;
    bool isIndex() const noexcept;
    bool isString() const noexcept;

    bool getBool() const noexcept;
    std::int8_t getInt8() const noexcept;
    std::uint8_t getUint8() const noexcept;
    std::int16_t getInt16() const noexcept;
    std::uint16_t getUint16() const noexcept;
    std::int32_t getInt32() const noexcept;
    std::uint32_t getUint32() const noexcept;
    std::int64_t getInt64() const noexcept;
    std::uint64_t getUint64() const noexcept;
    float getFloat() const noexcept;
    double getDouble() const noexcept;
    Id getId() const noexcept;
    Index getIndex() const noexcept;
    /** The text of a value of a string type, else the shared empty text. */
    const juce::String& getString() const noexcept;

    void setBool (bool);
    void setInt8 (std::int8_t);
    void setUint8 (std::uint8_t);
    void setInt16 (std::int16_t);
    void setUint16 (std::uint16_t);
    void setInt32 (std::int32_t);
    void setUint32 (std::uint32_t);
    void setInt64 (std::int64_t);
    void setUint64 (std::uint64_t);
    void setFloat (float);
    void setDouble (double);
    void setId (const Id&);
    void setIndex (const Index&);
    void setString (const juce::String&);
    /** Takes the stream over (stream is left empty); copies of the value share it. */
    void setInputStream (core::Owned<juce::InputStream>&& stream);

    /** The setter of types beyond the builtin ones: write stores the data, told whether the value
        held newType already (else the value has been retyped and its data is empty); then the value
        notifies as every setter does. */
    void setTypedData (const Type& newType, const std::function<void (ValueData& data, bool sameType)>& write);

    const Type* getType() const noexcept { return type; }
    const ValueData& getData() const noexcept { return data; }

    /** The registry's name of the type; the shared empty text for a type it does not know. */
    const juce::String& getTypeName() const noexcept;

    /** The listener is not owned and must be removed before it is destroyed. */
    void addListener (ValueListener* listener);
    void removeListener (ValueListener* listener);

    /** Values of different types are ordered by a fixed order of their types; values of one type
        by the type's compare, or by the identity of their data when the type has no order. */
    int compare (const Value& other) const;
    bool operator== (const Value& other) const { return compare (other) == 0; }
    bool operator!= (const Value& other) const { return compare (other) != 0; }
    bool operator< (const Value& other) const  { return compare (other) < 0; }
    bool operator<= (const Value& other) const { return compare (other) <= 0; }
    bool operator> (const Value& other) const  { return compare (other) > 0; }
    bool operator>= (const Value& other) const { return compare (other) >= 0; }

    /** Exchanges types and data; each value keeps its listeners and notifies them. */
    void swap (Value& other);

    // Capability forwards to the type.
    virtual ValueEditor* createEditor();
    virtual bool isEditorOf (ValueEditor* editor);
    virtual Index getStateCount();
    virtual Index getStateIndex();
    virtual void setStateIndex (Index index);
    virtual bool getLogic();
    virtual void setLogic (bool state);
    virtual Range<double> getDomain();
    virtual double getNumber();
    /** True, after notifying, when the type accepted the number; false and no change otherwise. */
    virtual bool setNumber (double number);
    virtual core::Owned<NumberFormatter> createNumberFormatter();

    /** The text form when the type has one, else "(<type name> instance at 0x...)". */
    friend std::ostream& operator<< (std::ostream& stream, const Value& value);

private:
    const Type* type;
    ValueData data;
    core::Owned<core::Notifier<Value, ValueListener>> notifier;

    void objectChanged (Object* object) override;

    /** The retyping and notifying steps shared by every setter; write stores the native data. */
    template <typename Write>
    void setTyped (const Type& newType, Write&& write);

    void detachFromObject();
    void attachToObject();
    void notifyTypeChanged();
    void notifyChanged();

    JUCE_LEAK_DETECTOR (Value)
};

} // namespace lube
