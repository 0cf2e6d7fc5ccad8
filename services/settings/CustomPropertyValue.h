#pragma once

#include "services/settings/Clonable.h"

#include <juce_core/juce_core.h>

namespace settings
{

/** The payload of a setting value that is not a plain number or text: a colour, a controller
    mapping choice, a pair of integers, a list of texts. Each kind has a name and a text form. */
class CustomPropertyValue : public Clonable<CustomPropertyValue>
{
public:
    /** Updates this object from the text form; parts the text does not reach keep their values. */
    virtual void fromString (const juce::String& text) = 0;
    virtual juce::String toString() const = 0;

    /** Any thread. The kind's default, one instance per kind made on first use. */
    virtual const CustomPropertyValue& getDefault() const = 0;

    virtual juce::String getTypeName() const = 0;
    virtual bool hasTypeName (const juce::String& name) const = 0;
    virtual bool hasSameType (const CustomPropertyValue& other) const = 0;
};

/** Implements what every kind does alike, from the kind's class T (which has a static typeName and
    a default constructor giving the default). */
template <typename T>
class MonomorphicPropertyValue : public CustomPropertyValue
{
public:
    CustomPropertyValue* clone() const override { return new T (static_cast<const T&> (*this)); }

    const CustomPropertyValue& getDefault() const override
    {
        static const T instance;
        return instance;
    }

    juce::String getTypeName() const override                 { return T::typeName; }
    bool hasTypeName (const juce::String& name) const override { return name == T::typeName; }
    bool hasSameType (const CustomPropertyValue& other) const override { return typeid (other) == typeid (*this); }
};

} // namespace settings
