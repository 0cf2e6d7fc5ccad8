#include "lube/text/TokenStreamInternals.h"

namespace lube
{

TokenStreamInternals::TokenStreamInternals (TextSource& s, Scanner& l) : scanner (l), source (s) {}

bool TokenStreamInternals::sourceExhausted() const
{
    return source.pushedBack.empty() && ! source.hasMore();
}

int TokenStreamInternals::peekToken (int n)
{
    const auto wanted = (size_t) juce::jmax (1, n);

    while (queue.size() < wanted)
    {
        // Once the end is queued and the source is spent, every further token is the end again:
        // say so without queueing a copy per token peeked at.
        if (! queue.empty() && queue.back().number == scanner.getEndToken() && sourceExhausted())
            return scanner.getEndToken();

        Token token;
        token.number = scanner.scan (source, token.text);
        queue.push_back (std::move (token));
    }

    return queue[wanted - 1].number;
}

int TokenStreamInternals::nextToken (juce::String& text)
{
    Token token;

    if (queue.empty())
    {
        token.number = scanner.scan (source, token.text);
    }
    else
    {
        token = std::move (queue.front());
        queue.pop_front();
    }

    text = token.text;

    if (marksHeld > 0)
        consumed.push_back (token);

    return token.number;
}

int TokenStreamInternals::mark()
{
    ++marksHeld;
    return (int) consumed.size();
}

void TokenStreamInternals::rewind (int markToRewind)
{
    const auto kept = (size_t) juce::jlimit (0, (int) consumed.size(), markToRewind);

    while (consumed.size() > kept)
    {
        queue.push_front (std::move (consumed.back()));
        consumed.pop_back();
    }

    dropMark();
}

void TokenStreamInternals::commit (int)
{
    dropMark();
}

void TokenStreamInternals::dropMark()
{
    jassert (marksHeld > 0);
    marksHeld = juce::jmax (0, marksHeld - 1);

    if (marksHeld == 0)
        consumed.clear();
}

} // namespace lube
