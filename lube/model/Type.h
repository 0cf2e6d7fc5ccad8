#pragma once

#include "base/core/Owned.h"
#include "base/core/Ref.h"
#include "lube/model/Index.h"
#include "lube/model/NumberFormatter.h"
#include "lube/model/ValueData.h"

#include <juce_core/juce_core.h>

namespace juce
{
class Graphics;
template <typename> class Rectangle;
} // namespace juce

namespace lube
{

class Classifier;
class Extent;
class ObjectListener;
class Style;
class TextSearch;
class TokenStreamInternals;
class ValueEditor;
class ValueViewer;
template <typename> class Range;

/** What a lube::Value is and what can be done with it. A type is a stateless object with one
    process-wide instance; two values have the same type exactly when their type pointers are equal.
    Operations come in capability groups, each opened by a query that callers ask first.
    The payload arguments are the value's data block, which only its type interprets.
    Types hold no state: any thread may call them. */
class Type
{
public:
    virtual ~Type() = default;

    // Storage
    virtual void copy (const ValueData& source, ValueData& target) const = 0;
    virtual void destroy (ValueData& payload) const = 0;

    // Observation: the data holds a lube::Object that values listen to
    virtual bool isObservable() const = 0;
    virtual void addObjectListener (ValueData& payload, ObjectListener* listener) const = 0;
    virtual void removeObjectListener (ValueData& payload, ObjectListener* listener) const = 0;

    // Comparison
    virtual bool isComparable() const = 0;
    virtual bool areComparable (const ValueData& a, const ValueData& b) const = 0;
    /** Negative, 0 or positive as a is before, equal to or after b; a strict weak order. */
    virtual int compare (const ValueData& a, const ValueData& b) const = 0;

    // Editing
    virtual bool isEditable() const = 0;
    /** A new editor that the caller owns, or null. */
    virtual ValueEditor* createEditor() const = 0;
    virtual bool isEditorOf (const ValueData& payload, ValueEditor* editor) const = 0;

    // Enumeration: the values form a finite list of states
    virtual bool isEnumerable() const = 0;
    virtual Index getStateCount() const = 0;
    virtual Index getStateIndex (const ValueData& payload) const = 0;
    virtual void setStateIndex (ValueData& payload, Index index) const = 0;

    // Logic
    virtual bool isLogic() const = 0;
    virtual bool getLogic (const ValueData& payload) const = 0;
    virtual void setLogic (ValueData& payload, bool state) const = 0;

    // Numbers
    virtual bool isNumeric() const = 0;
    /** Sets result to the interval of numbers that the type presents; leaves it alone when none. */
    virtual void getDomain (const ValueData& payload, Range<double>& result) const = 0;
    virtual double toNumber (const ValueData& payload) const = 0;
    /** Stores the number; false, leaving the payload unchanged, when the type refuses it. */
    virtual bool fromNumber (ValueData& payload, double number) const = 0;
    virtual core::Owned<NumberFormatter> createNumberFormatter() const = 0;

    // Presentation: the type draws its values itself
    virtual bool isPresentable() const = 0;
    virtual void measure (const ValueData& payload, Extent& extent, const Style& style) const = 0;
    virtual void present (const ValueData& payload, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                          const juce::Rectangle<int>& innerArea, const Style& style) const = 0;
    virtual ValueViewer* createViewer (const ValueData& payload) const = 0;

    // Display text
    virtual bool isPrettyPrintable() const = 0;
    virtual juce::String prettyPrint (const ValueData& payload) const = 0;

    // Classification
    virtual bool isClassifiable() const = 0;
    /** A new classifier that the caller owns, or null. */
    virtual Classifier* createClassifier() const = 0;

    // Search
    virtual bool isSearchable() const = 0;
    virtual bool matches (const ValueData& payload, const TextSearch& search) const = 0;

    // Text form
    virtual bool isSerializable() const = 0;
    /** The text form, read back by fromText. */
    virtual juce::String toText (const ValueData& payload) const = 0;
    /** Reads one value from a token stream of the value lexer; false when the tokens are not a
        value of the type, the payload then being unchanged. */
    virtual bool fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const = 0;

protected:
    Type() = default;
    Type (const Type&) = delete;
    Type& operator= (const Type&) = delete;
};

} // namespace lube
