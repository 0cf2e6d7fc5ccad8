#pragma once

#include "mapping/ChipPin.h"
#include "mapping/PinText.h"

#include <type_traits>
#include <vector>

namespace mapping
{

/** A pin holding a list of numbers (int or double), written "[1, 2, 3]". Parsing appends the listed
    items after those held; copying another list overwrites the first places and keeps the rest.
    Feeds and copies from lists of the same item type only.
    An int item reads as the integer at its start (0 when none, saturated to the int range); a double
    item as the number at its start (0 when none), and a number no double holds (1e999) does not
    read, so no item is ever NaN or infinite. */
template <typename T>
class ValueArrayPin : public ChipPin
{
    static_assert (std::is_same_v<T, int> || std::is_same_v<T, double>);

public:
    using ChipPin::ChipPin;

    virtual T defaultItem() const { return T {}; }

    virtual bool parseItem (const juce::String& text, T& item) const
    {
        if constexpr (std::is_same_v<T, int>)
        {
            item = pin_text::readSaturated<int> (text);
            return true;
        }
        else
        {
            const auto number = pin_text::readDecimal (text);

            if (! number.has_value())
                return false;

            item = *number;
            return true;
        }
    }

    virtual bool formatItem (const T& item, juce::String& text) const
    {
        text = juce::String (item);
        return true;
    }

    int size() const noexcept { return (int) items.size(); }
    const T& getItem (int index) const { return items[(size_t) index]; }

    /** Grows to n places, the new ones holding the default item; never shrinks. */
    void ensureSize (int n)
    {
        if (n > size())
            items.resize ((size_t) n, defaultItem());
    }

    void setItem (int index, const T& value)
    {
        ensureSize (index + 1);
        items[(size_t) index] = value;
    }

    void setItemAndPropagate (int index, const T& value)
    {
        setItem (index, value);
        propagate();
    }

    bool isCompatible (const ChipPin& other) const override { return dynamic_cast<const ValueArrayPin*> (&other) != nullptr; }

    /** Passed on like the other pins' copies: the test chips connect their lists. */
    bool copyFrom (const ChipPin& source) override
    {
        const auto* other = dynamic_cast<const ValueArrayPin*> (&source);

        if (other == nullptr)
            return false;

        ensureSize (other->size());
        std::copy (other->items.begin(), other->items.end(), items.begin());
        propagate();
        return true;
    }

    /** "[" items separated by ", " "]"; false, with the items read so far kept, at the first item
        that does not read, or without both brackets. */
    bool setFromString (const juce::String& text, bool shouldPropagate) override
    {
        if (! text.contains ("["))
            return false;

        const auto rest = text.fromFirstOccurrenceOf ("[", false, false);

        if (rest.isEmpty() || ! rest.contains ("]"))
            return false;

        for (auto inner = rest.upToFirstOccurrenceOf ("]", false, false); inner.isNotEmpty();
             inner = inner.fromFirstOccurrenceOf (", ", false, false))
        {
            T item {};

            if (! parseItem (inner.upToFirstOccurrenceOf (", ", false, false), item))
                return false;

            if (shouldPropagate)
                setItemAndPropagate (size(), item);
            else
                setItem (size(), item);
        }

        return true;
    }

    bool toString (juce::String& text) const override
    {
        juce::StringArray written;

        for (const auto& item : items)
        {
            juce::String one;

            if (! formatItem (item, one))
                return false;

            written.add (one);
        }

        text = "[" + written.joinIntoString (", ") + "]";
        return true;
    }

    juce::String defaultString() const override { return "[]"; }

private:
    std::vector<T> items;
};

using IntArrayPin = ValueArrayPin<int>;
using DoubleArrayPin = ValueArrayPin<double>;

} // namespace mapping
