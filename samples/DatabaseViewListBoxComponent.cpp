/*
 * Connects a list of template rows to a DatabaseView. Row values and ids are read from the view on
 * demand, while search, sort and user filter choices go into its query and refresh it at once. The
 * view's callbacks then update the list, from startFollowingView until destruction.
 */
#include "samples/DatabaseViewListBoxComponent.h"

namespace samples
{

DatabaseViewListBoxComponent::DatabaseViewListBoxComponent (DatabaseView& v)
    : TemplateListBoxComponent ("DatabaseViewListBoxComponent", 100, 60), view (v)
{
}

DatabaseViewListBoxComponent::~DatabaseViewListBoxComponent()
{
    // The view outlives this list, so a registration left behind would make it call a destroyed
    // listener.
    view.removeListener (this);
}

int DatabaseViewListBoxComponent::getSelectedRowId() const
{
    const auto row = firstSelectedRow();
    return row >= 0 ? view.getRowId (row) : DatabaseView::noRowId;
}

juce::var DatabaseViewListBoxComponent::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    juce::StringArray ids;

    // The set holds row numbers, turned into ids here: ids 4 and 9 of a table "clips" give
    // "clips|4, 9".
    for (int i = 0; i < rows.size(); ++i)
        ids.add (juce::String (view.getRowId (rows[i])));

    return view.getTableName() + "|" + ids.joinIntoString (", ");
}

bool DatabaseViewListBoxComponent::isApplicationFunction (const juce::String& key) const
{
    return DatabaseView::isApplicationFunction (key);
}

bool DatabaseViewListBoxComponent::resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values) const
{
    return DatabaseView::resolveApplicationFunction (key, values);
}

juce::StringPairArray DatabaseViewListBoxComponent::readRowValues (int row)
{
    // One statement per key: a read transaction of its own keeps them from taking the library's
    // lock again for each of them.
    const auto* reader = view.getDatabase()->getReadOnlyConnection();
    // A transaction already running belongs to a caller: it is neither nested nor committed here,
    // so the caller's later reads stay inside it.
    const auto openHere = reader != nullptr && ! reader->isInTransaction();

    if (openHere)
        view.beginTransaction();

    auto values = TemplateListBoxComponent::readRowValues (row);

    if (openHere)
        view.commitTransaction();

    return values;
}

void DatabaseViewListBoxComponent::startFollowingView()
{
    view.addListener (this);
}

void DatabaseViewListBoxComponent::viewColumnsChanged()
{
    getListBox().updateContent();
}

void DatabaseViewListBoxComponent::searchTextChosen (const juce::String& text)
{
    // One term holds the whole text, spaces included; an empty search still passes one empty term.
    view.setFilterTerms (juce::StringArray (text), true);
}

void DatabaseViewListBoxComponent::sortChosen (const juce::String& column, bool ascending)
{
    view.setSortColumn (column, ascending, true);
}

void DatabaseViewListBoxComponent::userFilterChosen (const juce::StringArray& conditions)
{
    view.setExtraConditions (conditions, true);
}

} // namespace samples
