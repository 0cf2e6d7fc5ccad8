#pragma once

#include "lube/model/ClonableObject.h"
#include "lube/model/Serializable.h"
#include "lube/model/Value.h"

#include <vector>

namespace lube
{

/** An ordered list of values, duplicates allowed; equality and order are those of Value::compare.
    Written as "{ a, b, c }" and never read back. The command line's input files travel in one. */
class Values : public Serializable, public ClonableObject
{
public:
    Values() = default;
    Values (const Values& other);
    Values& operator= (const Values& other);

    Values* clone() const override;

    juce::String serialize() const override;

    /** A value list is never read from text: always false, nothing consumed. */
    bool deserialize (core::Ref<TokenStreamInternals>& tokens) override;

    bool add (const Value& value);
    bool prepend (const Value& value);

    /** False for an invalid index. */
    bool set (int index, const Value& value);

    /** The element, or one shared undefined value for an invalid index. */
    const Value& get (int index) const;

    int size() const noexcept { return (int) elements.size(); }
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < size(); }

    /** The first index of an equal element, -1 when none. */
    int indexOf (const Value& value) const;
    bool contains (const Value& value) const { return indexOf (value) >= 0; }

    bool clear();

    /** Ascending; equal elements may change their relative order. */
    void sort();

    /** Keeps the first of every run of adjacent equal elements. */
    void removeDuplicates();

    /** The elements of this sorted list less those of the other sorted list, each element of the
        other cancelling at most one equal element here. Neither list changes. */
    Values difference (const Values& other) const;

private:
    std::vector<Value> elements;
};

} // namespace lube
