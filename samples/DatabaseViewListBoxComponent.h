#pragma once

#include "samples/DatabaseView.h"
#include "samples/TemplateListBoxComponent.h"

namespace samples
{

/** The rows of one library view as a list of template rows. Searching, sorting and the user filter
    change the view's query; a drag carries the view's table and the ids of the selected rows.
    Message thread. */
class DatabaseViewListBoxComponent : public TemplateListBoxComponent,
                                     private DatabaseView::Listener
{
public:
    /** The view stays the library's; it must outlive this list. */
    explicit DatabaseViewListBoxComponent (DatabaseView& view);
    ~DatabaseViewListBoxComponent() override;

    /** The view's id of the first selected row; DatabaseView::noRowId without a selection. */
    int getSelectedRowId() const;
    DatabaseView& getView() const noexcept { return view; }

    int getNumRows() override { return view.getNumRows(); }
    /** The table, "|" and the ids of the rows joined by ", ". */
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

private:
    juce::String readValue (int row, const juce::String& key) override { return view.getValue (row, key); }
    bool isApplicationFunction (const juce::String& key) const override;
    bool resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values) const override;
    juce::StringPairArray readRowValues (int row) override;
    void startFollowingView() override;
    void searchTextChosen (const juce::String& text) override;
    void sortChosen (const juce::String& column, bool ascending) override;
    void userFilterChosen (const juce::StringArray& conditions) override;

    void viewContentChanged() override { contentChanged(); }
    void viewColumnsChanged() override;

    DatabaseView& view;
};

} // namespace samples
