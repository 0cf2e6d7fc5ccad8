#pragma once

#include "base/core/RefCounted.h"
#include "lube/text/Source.h"

namespace lube
{

/** Characters of a string, stream, file or memory block, delivered as 32-bit codes to a lexer.
    A source is read once; characters given back by the lexer wait in `pushedBack`.
    Any thread, one at a time. */
class TextSource : public core::RefCounted,
                   public core::Source<unsigned int>
{
};

} // namespace lube
