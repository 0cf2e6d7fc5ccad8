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
    if (queue.empty())
        return scanner.scan (source, text);

    const auto number = queue.front().number;
    text = std::move (queue.front().text);
    queue.pop_front();
    return number;
}

} // namespace lube
