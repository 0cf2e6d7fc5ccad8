/*
 * Cuts an address into authority, path and decoded parameters, dropping the scheme and any
 * fragment. Only the query is decoded; authority and path stay as they came.
 */
#include "remote_media/RedirectAddress.h"

#include "remote_media/OutsideQuery.h"

namespace remote_media
{

std::optional<RedirectAddress> RedirectAddress::parse (const juce::String& text)
{
    constexpr int maximumLength = 8192;

    if (! text.contains ("://") || text.length() > maximumLength)
        return std::nullopt;

    auto rest = text.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("#", false, false);
    auto beforeQuery = rest.upToFirstOccurrenceOf ("?", false, false);
    auto query = parseQueryFromOutside (rest.fromFirstOccurrenceOf ("?", false, false));

    if (! query)
        return std::nullopt;

    RedirectAddress address;
    address.authority = beforeQuery.upToFirstOccurrenceOf ("/", false, false);
    address.path = beforeQuery.fromFirstOccurrenceOf ("/", false, false);
    address.parameters = *query;
    return address;
}

} // namespace remote_media
