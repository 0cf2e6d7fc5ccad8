/*
 * Stores entries in one list and finds them through indexes of list positions sorted by key. The
 * address and identifier indexes are updated as entries are added, while family, kind and preset
 * text go to pending lists that are merged later. That merge happens on a background thread once
 * additions have paused, or at once when a query needs those indexes. pendingLock guards the
 * pending lists and the three indexes they feed, so a query merges and searches under one hold of
 * it.
 */
#include "control/OldControlRegistry.h"

#include <algorithm>

namespace control
{

namespace old_control_registry
{
    template <typename Key>
    struct KeyOrder
    {
        // Both argument orders are needed: std::equal_range compares pair with key and key with
        // pair.
        bool operator() (const std::pair<int, Key>& pair, const Key& key) const { return pair.second < key; }
        bool operator() (const Key& key, const std::pair<int, Key>& pair) const { return key < pair.second; }
    };

    /** Inserts after the pairs with an equal key. */
    template <typename Key>
    void insertAfterEqual (std::vector<std::pair<int, Key>>& index, std::pair<int, Key> pair)
    {
        // A key not below the last one is appended without a search. With keys 2 and 5, another 5
        // goes to the end, while a 3 is inserted between them.
        if (index.empty() || ! (pair.second < index.back().second))
            index.push_back (std::move (pair));
        else
            index.insert (std::upper_bound (index.begin(), index.end(), pair.second, KeyOrder<Key>()), std::move (pair));
    }

    template <typename Key>
    void mergeInto (std::vector<std::pair<int, Key>>& index, std::vector<std::pair<int, Key>>& pending)
    {
        // Stable: entries with equal keys stay in index order, so "the first of a family" is well defined.
        std::stable_sort (pending.begin(), pending.end(), [] (auto& a, auto& b) { return a.second < b.second; });

        for (auto& pair : pending)
            insertAfterEqual (index, std::move (pair));

        pending.clear();
    }
} // namespace old_control_registry

OldControlRegistry::OldControlRegistry() : juce::Thread ("OldControlRegistry: catalog") {}

OldControlRegistry::~OldControlRegistry()
{
    // The timer goes first, so that it cannot start the thread again after stopThread has waited
    // for it.
    stopTimer();
    stopThread (-1);

    // JUCE threads are detached: taking the lock the merge released orders its last writes before
    // the indexes are destroyed.
    const juce::ScopedLock lock (pendingLock);
}

void OldControlRegistry::add (const Entry& entry)
{
    // Taken before the push, this is the new entry's index, which every index stores. An entry
    // with a repeated address is still appended, and the older one stays in the list.
    const auto position = (int) entries.size();
    entries.push_back (entry);

    addressIndex.insertOrAssign (entry.description.address.getPackedKey(), position);
    old_control_registry::insertAfterEqual (identifierIndex, { position, entry.description.identifier });

    {
        const juce::ScopedLock lock (pendingLock);
        pendingFamilies.push_back ({ position, entry.description.familyName });
        pendingKinds.push_back ({ position, entry.description.kind });
        pendingPresets.push_back ({ position, entry.description.presetText });
    }

    // Each call restarts the countdown, so a run of additions leads to one merge half a second
    // after the last.
    startTimer (500);
}

void OldControlRegistry::addAll (const std::vector<Entry>& newEntries)
{
    using IdentifierPair = std::pair<int, juce::String>;
    std::vector<IdentifierPair> identifiers;

    for (const auto& entry : newEntries)
    {
        const auto position = (int) entries.size();
        entries.push_back (entry);
        addressIndex.insertOrAssign (entry.description.address.getPackedKey(), position);
        identifiers.push_back ({ position, entry.description.identifier });

        const juce::ScopedLock lock (pendingLock);
        pendingFamilies.push_back ({ position, entry.description.familyName });
        pendingKinds.push_back ({ position, entry.description.kind });
        pendingPresets.push_back ({ position, entry.description.presetText });
    }

    // As add would place them: a later identifier after equal ones.
    std::stable_sort (identifiers.begin(), identifiers.end(), [] (auto& a, auto& b) { return a.second < b.second; });

    // One linear pass replaces an insertion per entry. On equal identifiers std::merge takes from
    // the first range, so entries registered earlier stay ahead of the new ones.
    std::vector<IdentifierPair> mergedIdentifiers;
    mergedIdentifiers.reserve (identifierIndex.size() + identifiers.size());
    std::merge (identifierIndex.begin(), identifierIndex.end(), identifiers.begin(), identifiers.end(),
                std::back_inserter (mergedIdentifiers), [] (auto& a, auto& b) { return a.second < b.second; });
    identifierIndex = std::move (mergedIdentifiers);

    if (! newEntries.empty())
        startTimer (500);
}

const OldControlRegistry::Entry* OldControlRegistry::findByAddress (const ControlAddress& address) const
{
    const auto position = addressIndex.find (address.getPackedKey());
    return position != PackedAddressIndex::notFound ? &entries[(size_t) position] : nullptr;
}

// The indexes hold their own copies of the keys, so changing an entry's address, identifier,
// family, kind or preset text through this pointer does not re-index it.
OldControlRegistry::Entry* OldControlRegistry::findByAddress (const ControlAddress& address)
{
    return const_cast<Entry*> (std::as_const (*this).findByAddress (address));
}

template <typename Key>
int OldControlRegistry::copyEntriesWithKey (const Index<Key>& index, const Key& key, std::vector<Entry>& out) const
{
    const auto range = std::equal_range (index.begin(), index.end(), key, old_control_registry::KeyOrder<Key>());
    const auto count = (int) std::distance (range.first, range.second);

    // Without a match, out keeps its old contents, so callers must go by the returned count.
    if (count == 0)
        return 0;

    out.clear();

    for (auto i = range.first; i != range.second; ++i)
        out.push_back (entries[(size_t) i->first]);

    return count;
}

int OldControlRegistry::getEntriesOfFamily (const juce::String& familyName, std::vector<Entry>& out)
{
    // mergePending takes this lock again, which works because a JUCE CriticalSection is
    // re-entrant. Holding it on through the copy keeps the background merge from moving the index
    // during the search.
    const juce::ScopedLock lock (pendingLock);
    mergePending();
    return copyEntriesWithKey (familyIndex, familyName, out);
}

int OldControlRegistry::getEntriesWithPresetText (const juce::String& presetText, std::vector<Entry>& out)
{
    const juce::ScopedLock lock (pendingLock);
    mergePending();
    return copyEntriesWithKey (presetIndex, presetText, out);
}

int OldControlRegistry::getEntriesOfKind (int kind, std::vector<Entry>& out)
{
    const juce::ScopedLock lock (pendingLock);
    mergePending();
    return copyEntriesWithKey (kindIndex, kind, out);
}

// Takes no lock, since the background merge never touches identifierIndex; it must not run
// alongside add or addAll.
int OldControlRegistry::getEntriesWithIdentifier (const juce::String& identifier, std::vector<Entry>& out) const
{
    return copyEntriesWithKey (identifierIndex, identifier, out);
}

bool OldControlRegistry::getEntryOfFamily (const juce::String& familyName, Entry& out, int n)
{
    const juce::ScopedLock lock (pendingLock);
    mergePending();

    const auto range = std::equal_range (familyIndex.begin(), familyIndex.end(), familyName,
                                         old_control_registry::KeyOrder<juce::String>());

    // n counts from 0 in order of registration: a family of three accepts 0 to 2. On false, out is
    // unchanged.
    if (n < 0 || n >= (int) std::distance (range.first, range.second))
        return false;

    out = entries[(size_t) (range.first + n)->first];
    return true;
}

void OldControlRegistry::mergePending()
{
    const juce::ScopedLock lock (pendingLock);
    old_control_registry::mergeInto (familyIndex, pendingFamilies);
    old_control_registry::mergeInto (kindIndex, pendingKinds);
    old_control_registry::mergeInto (presetIndex, pendingPresets);
}

bool OldControlRegistry::isMergePending() const
{
    // Checking one list is enough, because all three are filled together and emptied together
    // under this lock.
    const juce::ScopedLock lock (pendingLock);
    return ! pendingFamilies.empty();
}

void OldControlRegistry::run()
{
    mergePending();
}

void OldControlRegistry::timerCallback()
{
    // Makes the timer fire once per pause. If a merge thread is still running, no second one is
    // started; queries merge whatever is pending themselves, so their results do not depend on
    // this timer.
    stopTimer();

    if (! isThreadRunning())
        startThread();
}

} // namespace control
