#include "lube/text/StringTextSource.h"

namespace lube
{

StringTextSource::StringTextSource (const juce::String& t, int start, int e)
    : text (t), cursor (text.getCharPointer())
{
    const auto length = text.length();
    position = juce::jlimit (0, length, start);
    end = e < 0 ? length : juce::jlimit (position, length, e);
    cursor += position;
}

unsigned int StringTextSource::read()
{
    ++position;
    return (unsigned int) cursor.getAndAdvance();
}

bool StringTextSource::hasMore()
{
    return position < end;
}

} // namespace lube
