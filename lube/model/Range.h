#pragma once

#include "lube/model/BuiltinText.h"
#include "lube/model/Id.h"
#include "lube/model/IdType.h"
#include "lube/model/Index.h"
#include "lube/model/IndexType.h"
#include "lube/model/Serializable.h"
#include "lube/model/StringType.h"

#include <type_traits>

namespace lube
{

/** The text that T's builtin type writes for a value. */
template <typename T>
juce::String builtinText (const T& value)
{
    if constexpr (std::is_same_v<T, juce::String>)
        return StringType::textForm (value);
    else if constexpr (std::is_same_v<T, Id> || std::is_same_v<T, Index>)
    {
        using ValueType = std::conditional_t<std::is_same_v<T, Id>, IdType, IndexType>;
        ValueData payload;
        ValueType::setConverted (payload, value);
        return ValueType::getInstance().toText (payload);
    }
    else
        return builtin_text::writeNative (value);
}

/** An interval of T whose two limits are each included (closed) or excluded (open). Its text form
    is written, e.g. "[0, 10[", and never read: deserialize refuses. */
template <typename T>
class Range : public Serializable
{
public:
    /** The lower limit: "[" or "]" before the value. */
    class LeftLimit : public Serializable
    {
    public:
        LeftLimit (bool isOpen, const T& limit) : open (isOpen), value (limit) {}

        juce::String serialize() const override { return (open ? "]" : "[") + builtinText (value); }
        bool deserialize (core::Ref<TokenStreamInternals>&) override { return false; }

        /** Open: x must lie above the value; closed: x fails only when the value lies above it. */
        bool admits (const T& x) const { return open ? value < x : ! (x < value); }

        bool open;
        T value;
    };

    /** The upper limit: the value followed by "[" or "]". */
    class RightLimit : public Serializable
    {
    public:
        RightLimit (bool isOpen, const T& limit) : open (isOpen), value (limit) {}

        juce::String serialize() const override { return builtinText (value) + (open ? "[" : "]"); }
        bool deserialize (core::Ref<TokenStreamInternals>&) override { return false; }

        bool admits (const T& x) const { return open ? x < value : ! (value < x); }

        bool open;
        T value;
    };

    /** No check that low lies below high. */
    Range (const T& low, bool lowOpen, const T& high, bool highOpen) : left (lowOpen, low), right (highOpen, high) {}

    /** With doubles a NaN passes a closed limit and fails an open one. */
    bool contains (const T& x) const { return left.admits (x) && right.admits (x); }

    juce::String serialize() const override { return left.serialize() + ", " + right.serialize(); }
    bool deserialize (core::Ref<TokenStreamInternals>&) override { return false; }

    LeftLimit left;
    RightLimit right;
};

} // namespace lube
