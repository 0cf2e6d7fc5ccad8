/*
 * Keeps the entries in two maps keyed by category, one for each list number. Lookups share one
 * search that gives null for an unknown list or category, which the getters turn into 0 or an
 * empty entry.
 */
#include "ombra/fx/MiniFxCatalogue.h"

#include <set>

namespace ombra
{

void MiniFxCatalogue::addEntry (int category, int list, const MiniFxCatalogueEntry& entry)
{
    if (list == 0 || list == 1)
        lists[(size_t) list][category].push_back (entry);
}

void MiniFxCatalogue::clear()
{
    for (auto& list : lists)
        list.clear();
}

std::vector<int> MiniFxCatalogue::getCategories() const
{
    // The set merges both lists: categories 5 and 2 in one and 5 and 1 in the other give 1, 2, 5.
    std::set<int> categories;
    for (const auto& list : lists)
        for (const auto& [category, entries] : list)
            categories.insert (category);
    return { categories.begin(), categories.end() };
}

const std::vector<MiniFxCatalogueEntry>* MiniFxCatalogue::find (int category, int list) const
{
    if (list != 0 && list != 1)
        return nullptr;
    const auto found = lists[(size_t) list].find (category);
    return found != lists[(size_t) list].end() ? &found->second : nullptr;
}

int MiniFxCatalogue::getNumEntries (int category, int list) const
{
    const auto* entries = find (category, list);
    return entries != nullptr ? (int) entries->size() : 0;
}

const MiniFxCatalogueEntry& MiniFxCatalogue::getEntry (int category, int list, int index) const
{
    static const MiniFxCatalogueEntry empty;
    const auto* entries = find (category, list);
    if (entries == nullptr || ! juce::isPositiveAndBelow (index, (int) entries->size()))
        return empty;
    // The reference points into the stored vector, so a later addEntry to the same category and
    // list can invalidate it, as does clear.
    return (*entries)[(size_t) index];
}

} // namespace ombra
