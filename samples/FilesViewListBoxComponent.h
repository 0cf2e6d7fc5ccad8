#pragma once

#include "samples/FilesView.h"
#include "samples/TemplateListBoxComponent.h"

namespace samples
{

/** The entries of a folder view as a list of template rows. The search text, the sort choice and
    the user filter do not change which entries are listed; a drag carries "filesystem" and the
    full paths of the selected entries. Message thread. */
class FilesViewListBoxComponent : public TemplateListBoxComponent,
                                  private FilesView::Listener
{
public:
    static constexpr int grantAccessWidth = 170, grantAccessHeight = 80, unreadableNoteHeight = 60;

    /** The view must outlive this list. */
    explicit FilesViewListBoxComponent (FilesView& view);
    ~FilesViewListBoxComponent() override;

    /** The full path of the first selected entry; empty without a selection. */
    juce::String getSelectedFilePath();
    FilesView& getView() const noexcept { return view; }
    juce::Button& getGrantAccessButton() noexcept { return grantAccessButton; }
    /** Shown over the empty list of a folder that could not be read. */
    juce::Label& getUnreadableNote() noexcept { return unreadableNote; }

    int getNumRows() override { return view.getNumFiles(); }
    /** "filesystem", "|" and the full paths of the rows joined by ", ". */
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    void resized() override;

private:
    juce::String readValue (int row, const juce::String& key) override { return view.getValue (row, key); }
    bool isApplicationFunction (const juce::String& key) const override { return FilesView::isApplicationFunction (key); }
    bool resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values) const override
    {
        return FilesView::resolveApplicationFunction (key, values);
    }
    void startFollowingView() override { view.addListener (this); }
    void searchTextChosen (const juce::String&) override {}
    void sortChosen (const juce::String& column, bool ascending) override { view.setSortColumn (column, ascending, true); }
    void userFilterChosen (const juce::StringArray&) override {}
    void contentUpdated() override;

    void filesViewChanged() override { contentChanged(); }

    juce::TextButton grantAccessButton { TRANS ("Grant Access") };
    juce::Label unreadableNote { {}, TRANS ("This folder cannot be read") };
    FilesView& view;
};

} // namespace samples
