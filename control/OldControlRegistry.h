#pragma once

#include "base/core/Ref.h"
#include "control/Control.h"
#include "control/ControlDescription.h"
#include "control/PackedAddressIndex.h"

#include <juce_events/juce_events.h>

#include <optional>
#include <vector>

namespace control
{

/** A catalogue of command descriptions with a hashed index by address and sorted ones by identifier, family name, value kind
    and preset text. The address and identifier indexes are kept current on every addition; the family,
    kind and preset-text indexes are merged in batches, on the thread "OldControlRegistry: catalog" 500 ms
    after the last addition, or at once by a query that needs them. Additions and queries: message thread. */
class OldControlRegistry : private juce::Thread,
                           private juce::Timer
{
public:
    struct Entry
    {
        ControlDescription description;
        core::Ref<Control> control;
        ControlValue value;
    };

    OldControlRegistry();
    ~OldControlRegistry() override;

    /** Appends a copy and indexes it; no duplicate check. */
    void add (const Entry& entry);
    /** Appends copies and indexes them as add would one by one, merging each index once: a whole
        controllable's commands cost one pass over the catalogue, not one per command. */
    void addAll (const std::vector<Entry>& newEntries);

    int getNumEntries() const noexcept { return (int) entries.size(); }
    const Entry& getEntry (int position) const { return entries[(size_t) position]; }
    Entry& getEntry (int position) { return entries[(size_t) position]; }

    /** The entry whose address equals the given one in every component; the latest of equal ones. */
    const Entry* findByAddress (const ControlAddress& address) const;
    Entry* findByAddress (const ControlAddress& address);

    /** Replace `out` with copies of every entry whose key equals the given one, in index order, and answer
        their number; with none the vector is left as it was. */
    int getEntriesOfFamily (const juce::String& familyName, std::vector<Entry>& out);
    int getEntriesWithPresetText (const juce::String& presetText, std::vector<Entry>& out);
    int getEntriesOfKind (int kind, std::vector<Entry>& out);
    int getEntriesWithIdentifier (const juce::String& identifier, std::vector<Entry>& out) const;

    /** Copies the n-th entry of the family in index order; false when there are not more than n. */
    bool getEntryOfFamily (const juce::String& familyName, Entry& out, int n = 0);

    /** Merges the pending family, kind and preset-text pairs into their indexes. Any thread. */
    void mergePending();
    /** Whether additions still wait to be merged into those indexes. Any thread. */
    bool isMergePending() const;

private:
    template <typename Key>
    using Index = std::vector<std::pair<int, Key>>;

    std::vector<Entry> entries;
    // Looked up for every command dispatched and every state delivered: hashed, to the latest entry.
    PackedAddressIndex addressIndex;
    Index<juce::String> identifierIndex;
    Index<juce::String> familyIndex, presetIndex;
    Index<int> kindIndex;
    Index<juce::String> pendingFamilies, pendingPresets;
    Index<int> pendingKinds;
    juce::CriticalSection pendingLock;

    void run() override;
    void timerCallback() override;

    template <typename Key>
    int copyEntriesWithKey (const Index<Key>& index, const Key& key, std::vector<Entry>& out) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OldControlRegistry)
};

} // namespace control
