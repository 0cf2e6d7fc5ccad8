/*
 * Presents several data sources as one list without copying their entries. Each member takes one
 * header row followed by its items; locate turns a composite index into a member and an entry, and
 * compositeIndexOf goes the other way. The rows are worked out from the members' current sizes on
 * each call, so an index holds only until a member grows or shrinks. Reads and edits of entries go
 * to the member itself, and listening to the members lets this object swap or drop a pointer when
 * a source is replaced or deleted.
 */
#include "maquillage/scripting/VirtualDataSource.h"

#include "maquillage/scripting/DataSourceRegistry.h"

namespace maquillage
{

namespace VirtualDataSourceEntries
{

/** The entry answered for the composite's own header and for positions beyond the end. */
const juce::PropertySet& separator()
{
    // Static, because propertiesAt hands out its address and callers may keep that pointer after
    // the call.
    static const juce::PropertySet entry = [] {
        juce::PropertySet properties;
        properties.setValue (DataSource::defaultKey.toString(), "---");
        properties.setValue (DataSource::selectableEntryTypeKey.toString(), false);
        return properties;
    }();
    return entry;
}

/** Answered for negative positions; never edited (the pointer handed out is to a const set). */
juce::PropertySet& empty()
{
    static juce::PropertySet entry;
    return entry;
}

} // namespace VirtualDataSourceEntries

VirtualDataSource::VirtualDataSource (const juce::String& uri) : DataSourceBase (uri)
{
}

VirtualDataSource::~VirtualDataSource()
{
    // The members are left first, so none of them can call back into this object while it is being
    // taken down.
    removeAllMembers();
    announceDeletion();
}

void VirtualDataSource::addMember (DataSourceBase* source, bool notify)
{
    if (source == nullptr)
        return;

    // Duplicates are accepted: a source added twice takes up two blocks of rows.
    members.add (source);
    source->addListener (this, true);

    // New rows change the content as well as the combined selection, so both messages go out.
    if (notify)
    {
        postChangedMessage();
        postSelectionChangedMessage();
    }
}

void VirtualDataSource::removeMember (const juce::String& uri)
{
    for (int i = 0; i < members.size(); ++i)
    {
        if (members[i]->getUri() == uri)
        {
            // Taken out before the check below, which then sees only the remaining occurrences.
            // Just the first member with this uri goes, and no change message is posted.
            auto* member = members.removeAndReturn (i);

            // The same source may be a member twice: keep listening while it still is.
            if (! members.contains (member))
                member->removeListener (this);

            return;
        }
    }
}

void VirtualDataSource::removeAllMembers()
{
    for (auto* member : members)
        member->removeListener (this);

    members.clear();
}

VirtualDataSource::Location VirtualDataSource::locate (int index) const
{
    // Counted so that -1 is the header of the member at hand. With members of 3 and 2 items, index
    // 5 starts as 4, which is past the first member; taking off 4 leaves 0, the second member's
    // first entry. Index 4 ends at -1, its header, and index 7 runs off the end and gives no
    // member. A negative index would land in the first member with an entry below -1, so callers
    // must test the index themselves.
    auto r = index - 1;

    for (auto* member : members)
    {
        const auto n = member->getNumItems();

        if (r < n)
            return { member, r };

        r -= n + 1;
    }

    return {};
}

int VirtualDataSource::compositeIndexOf (int memberPosition, int entry) const
{
    if (entry < 0)
        return -1;

    // The header rows of the members before this one are counted along with their items. With
    // members of 3 and 2 items, position 1 and entry 0 give header 4 and index 5, which locate
    // turns back into the same pair.
    int header = 0;

    for (int i = 0; i < memberPosition; ++i)
        header += members[i]->getNumItems() + 1;

    return header + 1 + entry;
}

const juce::PropertySet* VirtualDataSource::propertiesAt (int index) const
{
    if (index < 0)
        return &VirtualDataSourceEntries::empty();

    const auto location = locate (index);

    // Also reached for index 0 when there are no members, although getNumItems is then 0.
    if (location.member == nullptr)
        return &VirtualDataSourceEntries::separator();

    if (location.entry == -1)
        return &location.member->getHeaderProperties();

    // The member may answer null here, which getItem and getStringAt check for before they read.
    return location.member->getItemPropertiesConst (location.entry);
}

const juce::PropertySet& VirtualDataSource::getHeaderProperties() const
{
    return VirtualDataSourceEntries::separator();
}

void VirtualDataSource::clear()
{
    // Empties the sources themselves, which others may be showing too; the member list stays as it
    // is.
    for (auto* member : members)
        member->clear();
}

int VirtualDataSource::getNumItems() const
{
    int count = 0;

    // The extra one is the member's header row: members of 3 and 2 items make 7 rows, and an empty
    // member still takes one.
    for (auto* member : members)
        count += member->getNumItems() + 1;

    return count;
}

juce::PropertySet VirtualDataSource::getItem (int index) const
{
    const auto location = locate (index);

    // Entries are asked of the member, so its own getItem decides the answer; headers and
    // positions outside the list fall through to propertiesAt.
    if (index >= 0 && location.isEntry())
        return location.member->getItem (location.entry);

    const auto* properties = propertiesAt (index);
    return properties != nullptr ? *properties : juce::PropertySet();
}

juce::PropertySet* VirtualDataSource::getItemProperties (int index)
{
    const auto location = locate (index);

    if (index >= 0 && location.isEntry())
        return location.member->getItemProperties (location.entry);

    // Headers and separators are read-only in effect: the widgets only edit member entries.
    return const_cast<juce::PropertySet*> (propertiesAt (index));
}

const juce::PropertySet* VirtualDataSource::getItemPropertiesConst (int index) const
{
    return propertiesAt (index);
}

juce::String VirtualDataSource::getStringAt (int index, const juce::String& key) const
{
    if (index >= 0)
        if (const auto location = locate (index); location.isEntry())
            return location.member->getStringAt (location.entry, key);

    const auto* properties = propertiesAt (index);
    return properties != nullptr ? properties->getValue (key) : juce::String();
}

int VirtualDataSource::indexOfString (const juce::String& text) const
{
    const auto count = getNumItems();

    // Header rows are searched as well, so a text equal to a member's header title finds that
    // header's index.
    for (int i = 0; i < count; ++i)
        if (getStringAt (i, DataSource::defaultKey.toString()) == text)
            return i;

    return -1;
}

bool VirtualDataSource::containsString (const juce::String& text) const
{
    return indexOfString (text) >= 0;
}

bool VirtualDataSource::isMultipleSelection() const
{
    // A single member decides for itself. With two or more, each can hold a selection of its own,
    // so the composite counts as multiple; without members it does not.
    if (members.size() == 1)
        return members[0]->isMultipleSelection();

    return members.size() > 1;
}

bool VirtualDataSource::setSelected (int index, bool selected, bool notify)
{
    if (index < 0)
        return false;

    const auto location = locate (index);

    if (! location.isEntry())
        return false;

    const auto changed = location.member->setSelected (location.entry, selected, notify);

    // The member tells its own listeners; those of the composite hear of it only when something
    // really changed.
    if (changed && notify)
        postSelectionChangedMessage();

    return changed;
}

bool VirtualDataSource::isSelected (int index) const
{
    const auto location = locate (index);
    return index >= 0 && location.isEntry() && location.member->isSelected (location.entry);
}

int VirtualDataSource::getFirstSelectedIndex() const
{
    for (int i = 0; i < members.size(); ++i)
        if (const auto first = members[i]->getFirstSelectedIndex(); first >= 0)
            return compositeIndexOf (i, first);

    return -1;
}

const DataSourceBase::Selection& VirtualDataSource::getSelection()
{
    // The combined selection is rebuilt on each call and returned by reference. The lock ends with
    // this method, so a caller that walks the result takes the lock itself, and a later call
    // rewrites what an earlier reference shows.
    const juce::ScopedLock sl (combinedSelection.getLock());
    combinedSelection.clear();
    int offset = 1;

    for (auto* member : members)
    {
        // Copied out first, so the member's lock is released before the combined selection is
        // filled and the member is asked for its size.
        juce::Array<int> memberIndexes;

        {
            const auto& memberSelection = member->getSelection();
            const juce::ScopedLock memberLock (memberSelection.getLock());

            for (auto index : memberSelection)
                memberIndexes.add (index);
        }

        for (auto index : memberIndexes)
            combinedSelection.add (index + offset);

        // Steps over the member's items and the next header: with members of 3 and 2 items the
        // offset goes from 1 to 5, so the second member's entry 1 becomes index 6.
        offset += member->getNumItems() + 1;
    }

    return combinedSelection;
}

bool VirtualDataSource::selectWhere (const juce::String& key, const juce::String& value, bool selected, bool notify)
{
    // Stops at the first member that reports success, so matching entries in later members stay as
    // they are.
    for (auto* member : members)
        if (member->selectWhere (key, value, selected, notify))
            return true;

    return false;
}

int VirtualDataSource::indexOfItemWith (const juce::String& key, const juce::String& value) const
{
    for (int i = 0; i < members.size(); ++i)
        if (const auto found = members[i]->indexOfItemWith (key, value); found >= 0)
            return compositeIndexOf (i, found);

    return -1;
}

void VirtualDataSource::makeAllAvailable()
{
    for (auto* member : members)
        member->makeAllAvailable();
}

void VirtualDataSource::setAvailable (int index, bool available)
{
    if (index < 0)
        return;

    if (const auto location = locate (index); location.isEntry())
        location.member->setAvailable (location.entry, available);
}

bool VirtualDataSource::isAvailable (int index) const
{
    if (index < 0)
        return false;

    const auto location = locate (index);
    // Headers and positions past the end count as available; only a negative index does not.
    return ! location.isEntry() || location.member->isAvailable (location.entry);
}

void VirtualDataSource::dataSourceReplaced (DataSourceBase* oldSource, DataSourceBase* newSource)
{
    if (oldSource == nullptr || oldSource == newSource)
        return;

    // A member deleted while still registered drops out; one unregistered before is replaced by
    // the registry's placeholder, which a later registration hands over again. No registry (it is
    // being deleted) means nothing to replace it with.
    if (newSource == nullptr)
        if (auto* registry = DataSourceRegistry::getInstanceWithoutCreating())
            if (auto* found = registry->getDataSource (oldSource->getUri()); found != oldSource)
                newSource = found;

    // Checked before the list is touched, so a source that is no longer a member does not lead to
    // listening to its replacement.
    if (! members.contains (oldSource))
        return;

    // Every occurrence: a member listed twice must not stay behind as a dangling pointer.
    if (newSource == nullptr)
    {
        members.removeAllInstancesOf (oldSource);
        return;
    }

    for (auto& member : members)
        if (member == oldSource)
            member = newSource;

    // Done once after the loop, however many places the new source took over.
    newSource->addListener (this, true);
}

void VirtualDataSource::dataSourceDeleted (DataSourceBase* source)
{
    // Passing no replacement leaves the choice to the registry lookup: the member is swapped for
    // what the registry now holds under its uri, or dropped.
    dataSourceReplaced (source, nullptr);
}

} // namespace maquillage
