#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <iterator>

namespace vice
{

/** An output iterator that appends whatever is assigned to it to a string list, for std::copy and the like. */
class StringArrayAppender
{
public:
    using iterator_category = std::output_iterator_tag;
    using value_type = void;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = void;

    explicit StringArrayAppender (juce::StringArray* listToAppendTo) : list (listToAppendTo) {}

    StringArrayAppender& operator= (const juce::String& s)
    {
        list->add (s);
        return *this;
    }

    StringArrayAppender& operator*()     { return *this; }
    StringArrayAppender& operator++()    { return *this; }
    StringArrayAppender operator++ (int) { return *this; }

private:
    juce::StringArray* list;
};

} // namespace vice
