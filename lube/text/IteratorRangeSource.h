#pragma once

#include "lube/text/Source.h"

#include <juce_core/juce_core.h>

namespace core
{

/** Reads the items of an iterator range [current, end); the range must outlive the source. */
template <typename Iterator>
class IteratorRangeSource : public Source<unsigned int>
{
public:
    IteratorRangeSource (Iterator begin, Iterator finish) : current (begin), end (finish) {}

    unsigned int read() override { return (unsigned int) *current++; }
    bool hasMore() override      { return current != end; }

private:
    Iterator current, end;

    JUCE_LEAK_DETECTOR (IteratorRangeSource)
};

} // namespace core
