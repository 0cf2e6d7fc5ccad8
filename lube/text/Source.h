#pragma once

#include <deque>

namespace core
{

/** A pull source of characters (or other items) with a stack of items given back by its reader.
    A reader that finds `pushedBack` non-empty takes its back item (the last one given back) before
    calling read, and counts it as remaining input; read and hasMore themselves never look at it. */
template <typename T>
class Source
{
public:
    virtual ~Source() = default;

    /** The next item. Called only while hasMore is true. */
    virtual T read() = 0;

    /** True while read has items to give. */
    virtual bool hasMore() = 0;

    std::deque<T> pushedBack;
};

} // namespace core
