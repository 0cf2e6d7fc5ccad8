/*
 * Keeps mappings in an ordered list and turns an incoming note event into dispatched commands. An
 * event is looked up by note number and condition bits in an index of row positions, and each row
 * found pushes its command through its own source and sink into the set's dispatch. Callers
 * address a mapping by its commands plus its position among the rows with the same commands. The
 * index stores positions, so whatever adds, removes or reorders rows must rebuild it before the
 * next event is processed.
 */
#pragma once

#include "base/core/Ref.h"
#include "mapping/CommandSink.h"
#include "mapping/CommandSource.h"
#include "mapping/EventMappingSet.h"
#include "tests/mapping/NoteEvents.h"

#include <map>

namespace mapping_test
{

/** An input set of note events, as a device's set keeps one: each mapping runs a small graph, a command
    source feeding a command sink whose callback is the set's dispatch. A mapping fires for an event with
    its key and its modifier condition. One event may drive several commands. */
class NoteMappingSet : public control::EventMappingSet
{
public:
    using EventMappingSet::EventMappingSet;

    bool addMapping (const control::EventMapping& entry, const mapping::PresetSettings& options, int index) override
    {
        // Rows without a command or an event are refused here, because the lookups and the index
        // rebuild dereference both without checking.
        if (entry.getFirstCommand() == nullptr || entry.getFirstEvent() == nullptr)
            return false;

        Row row { entry, options, {}, new control::CommandSource(), new control::CommandSink() };
        row.source->getOutput ("output")->connect (row.sink->getInput ("input"));
        row.sink->setCallback (&EventMappingSet::dispatchCommand, this);
        // The index counts among rows with the same commands, not among all rows. With rows A, B,
        // A, adding A at index 1 inserts before the third row, while index 2 or -1 appends at the
        // end.
        const auto at = index < 0 || index >= countMappings (entry) ? rows.end() : rows.begin() + find (entry, index);
        rows.insert (at, std::move (row));
        changed();
        return true;
    }

    bool removeMapping (const control::EventMapping& entry, int index) override
    {
        const auto at = find (entry, index);

        if (at == rows.size())
            return false;

        // Erasing shifts later rows down by one, which makes their indexed positions stale until
        // changed() runs.
        rows.erase (rows.begin() + (long) at);
        changed();
        return true;
    }

    int countMappings (const control::EventMapping& entry) const override
    {
        int n = 0;

        for (const auto& row : rows)
            n += sameCommands (row.entry, entry) ? 1 : 0;

        return n;
    }

    bool getMapping (control::EventMapping& entry, int index) const override
    {
        const auto at = find (entry, index);

        if (at == rows.size())
            return false;

        // The caller's entry serves as the search key and is overwritten with the stored mapping,
        // event included; when nothing is found it stays as it was.
        entry = rows[at].entry;
        return true;
    }

    bool isModifierEvent (const control::Event& event) const override
    {
        for (const auto& row : rows)
            if (row.entry.isModifierMapping() && row.entry.getFirstEvent()->isSameEvent (event))
                return true;

        return false;
    }

    juce::String getXmlTagName() const override { return "noteMappings"; }
    bool canMapTarget (const control::EventMapping&) const override { return true; }

    void unmapEvent (const control::Event& event) override
    {
        // Removes the matching rows whatever their commands are. The index is rebuilt and
        // listeners are notified even when no row matched.
        std::erase_if (rows, [&event] (const Row& row) { return row.entry.getFirstEvent()->isSameEvent (event); });
        changed();
    }

    bool setMappingOptions (const control::EventMapping& entry, int index, const mapping::PresetSettings& options) override
    {
        const auto at = find (entry, index);

        if (at == rows.size())
            return false;

        rows[at].options = options;
        // Options play no part in the event index, so a notification is enough and no rebuild is
        // needed.
        notifyMappingsChanged();
        return true;
    }

    bool getMappingOptions (const control::EventMapping& entry, int index, mapping::PresetSettings& options) const override
    {
        const auto at = find (entry, index);

        if (at == rows.size())
            return false;

        options = rows[at].options;
        return true;
    }

    // Appends to the caller's list without clearing it, so the result tells whether the list holds
    // anything afterwards. Each pair can be passed back to the methods that take an entry and an
    // index.
    bool findMappingsOfEvent (const control::Event& event, std::vector<std::pair<control::EventMapping, int>>& found) const override
    {
        for (const auto& row : rows)
            if (row.entry.getFirstEvent()->isSameEvent (event))
                found.emplace_back (row.entry, indexAmongItsCommands (row));

        return ! found.empty();
    }

    void processEvent (const control::Event& event) override
    {
        const auto& note = static_cast<const NoteEvent&> (event);
        // Entries with equal keys keep their insertion order in a multimap, and the index is
        // filled from the first row to the last, so several commands on one event run in row
        // order.
        const auto [first, last] = byEvent.equal_range ({ note.getKey(), note.getCondition().getBits() });

        for (auto it = first; it != last; ++it)
            rows[it->second].source->setPrototype (*rows[it->second].entry.getFirstCommand(), true);
    }

    bool setMappingName (const control::EventMapping& entry, int index, const juce::String& name) override
    {
        const auto at = find (entry, index);

        if (at == rows.size())
            return false;

        rows[at].name = name;
        notifyMappingsChanged();
        return true;
    }

    juce::String getMappingName (const control::EventMapping& entry, int index) const override
    {
        const auto at = find (entry, index);
        return at == rows.size() ? juce::String() : rows[at].name;
    }

    bool allowsSharedEvents() const override { return true; }

    bool readXml (const juce::XmlElement&) override { return false; }
    void writeXml (juce::XmlElement&) const override {}
    void resolvePending() override {}
    void clear() override { rows.clear(); changed(); }

private:
    struct Row
    {
        control::EventMapping entry;
        mapping::PresetSettings options;
        juce::String name;
        core::Ref<control::CommandSource> source;
        core::Ref<control::CommandSink> sink;
    };

    std::vector<Row> rows;
    // Maps note number and condition bits to a position in rows; several rows may share one key.
    std::multimap<std::pair<std::uint32_t, std::uint32_t>, size_t> byEvent;

    static bool sameCommands (const control::EventMapping& a, const control::EventMapping& b)
    {
        // Two entries count as equal when neither sorts before the other by commands, so their
        // events are not compared.
        return ! control::EventMapping::lessByCommands (a, b) && ! control::EventMapping::lessByCommands (b, a);
    }

    /** The row of the index-th mapping of the entry's commands (a negative index: the last), or rows.size(). */
    size_t find (const control::EventMapping& entry, int index) const
    {
        if (index < 0)
            index = countMappings (entry) - 1;

        for (size_t i = 0; i < rows.size(); ++i)
            if (sameCommands (rows[i].entry, entry) && index-- == 0)
                return i;

        return rows.size();
    }

    int indexAmongItsCommands (const Row& row) const
    {
        int n = 0;

        for (const auto& other : rows)
        {
            // Compares addresses, so the argument must be a reference into rows and not a copy.
            if (&other == &row)
                return n;

            n += sameCommands (other.entry, row.entry) ? 1 : 0;
        }

        return n;
    }

    void changed()
    {
        // Rebuilds from scratch, since one insertion or removal can move the position of many
        // rows. Listeners are told last, so they find the index up to date.
        byEvent.clear();

        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto& note = static_cast<const NoteEvent&> (*rows[i].entry.getFirstEvent());
            byEvent.emplace (std::make_pair (note.getKey(), note.getCondition().getBits()), i);
        }

        notifyMappingsChanged();
    }
};

} // namespace mapping_test
