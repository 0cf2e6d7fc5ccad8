#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <vector>

namespace ombra
{

/** One effect of the mini-FX catalogue. */
struct MiniFxCatalogueEntry
{
    /** What the factory needs to make and configure the effect. */
    int fxKind = 0, presetNumber = 0;
    juce::String name;
    /** The effect is heard only while one of its values is non-zero. */
    bool valueGatesPower = false;
    bool extraFlag = false;
    bool available = false;
    /** How many of the mini FX's values the effect uses (0..2). */
    int valueCount = 1;
};

/** The effects a mini-FX factory offers, by category number, each category with two lists.
    Filled by the factory; read on the message thread. */
class MiniFxCatalogue
{
public:
    void addEntry (int category, int list, const MiniFxCatalogueEntry& entry);
    void clear();

    /** Every category with an entry in either list, in ascending order. */
    std::vector<int> getCategories() const;
    /** Entries of list 0 or 1 of a category; 0 for anything unknown. */
    int getNumEntries (int category, int list) const;
    /** A shared empty entry for an unknown category, list or index. */
    const MiniFxCatalogueEntry& getEntry (int category, int list, int index) const;

private:
    std::array<std::map<int, std::vector<MiniFxCatalogueEntry>>, 2> lists;

    const std::vector<MiniFxCatalogueEntry>* find (int category, int list) const;
};

} // namespace ombra
