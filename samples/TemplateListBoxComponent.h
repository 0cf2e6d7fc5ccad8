#pragma once

#include "samples/TemplateRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace samples
{

/** A scrolling list whose rows are skin rows built from a cell template and filled with the values
    of the template's {{key}} placeholders, with an optional bar of a search field, a sort choice
    and a user filter choice. Clicks run the template's scripts with the row's values; a change of
    selection is told to the listeners. The data side (the database or the folder) belongs to the
    derived list. Message thread. */
class TemplateListBoxComponent : public juce::Component,
                                 public juce::ListBoxModel,
                                 private juce::TextEditor::Listener,
                                 private juce::ComboBox::Listener,
                                 private juce::Timer,
                                 private juce::AsyncUpdater,
                                 private juce::ComponentListener
{
public:
    class Listener
    {
    public:
        virtual void listSelectionChanged (TemplateListBoxComponent&) = 0;

    protected:
        ~Listener() = default;
    };

    static constexpr int searchDelayMs = 200;
    static constexpr int barHeight = 30;

    ~TemplateListBoxComponent() override;

    /** A new listener is told the selection at once. */
    void addListener (Listener*);
    void removeListener (Listener*);

    /** XML text of one element; the rows are built from it again. */
    void setCellTemplate (const juce::String& text);
    const juce::String& getCellTemplate() const noexcept { return cellTemplate; }
    /** Items of a label, ":" and a column; a text without ":" is its own label and column. */
    void setSortColumns (const juce::StringArray& entries);
    /** Items of a label, ":" and a condition (empty: none). Without items the choice is hidden. */
    void setUserFilterableColumns (const juce::StringArray& entries);
    void setSearchBarVisible (bool visible);
    /** Starts following the data, once the setters above are done. */
    void attachToView();

    /** The value of the key in the first selected row; empty without a selection. */
    juce::String getSelectedValue (const juce::String& key);
    juce::SparseSet<int> getSelectedRows() const { return listBox->getSelectedRows(); }
    void deselectAllRows() { listBox->deselectAllRows(); }

    juce::ListBox& getListBox() noexcept { return *listBox; }
    juce::TextEditor& getSearchField() noexcept { return searchField; }
    juce::Button& getClearButton() noexcept { return clearButton; }
    juce::ComboBox& getSortCombo() noexcept { return sortCombo; }
    juce::ComboBox& getFilterCombo() noexcept { return filterCombo; }

    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void resized() override;

protected:
    /** The script source name and the widths of the sort and filter choices. */
    TemplateListBoxComponent (const juce::String& scriptSourceName, int sortComboWidth, int filterComboWidth);

    virtual juce::String readValue (int row, const juce::String& key) = 0;
    virtual bool isApplicationFunction (const juce::String& key) const = 0;
    virtual bool resolveApplicationFunction (const juce::String& key, juce::StringPairArray& values) const = 0;
    virtual void startFollowingView() = 0;
    virtual void searchTextChosen (const juce::String& text) = 0;
    virtual void sortChosen (const juce::String& column, bool ascending) = 0;
    virtual void userFilterChosen (const juce::StringArray& conditions) = 0;
    /** After the list took in new content. */
    virtual void contentUpdated() {}

    /** The values of every key of the template for a row (application functions resolved). */
    virtual juce::StringPairArray readRowValues (int row);
    int firstSelectedRow() const { return listBox->getSelectedRow (0); }
    void contentChanged() { triggerAsyncUpdate(); }

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    std::unique_ptr<TemplateRow> buildRow (bool registerInIndexes);
    void runRowScript (const juce::String& script, int row);
    void fillRow (TemplateRow& templateRow, int row);

    std::vector<Listener*> listeners;
    const juce::String scriptSourceName;
    const int sortComboWidth, filterComboWidth;
    std::unique_ptr<juce::ListBox> listBox;
    bool searchBarVisible = false;
    juce::StringArray sortEntries, filterEntries;
    juce::TextEditor searchField;
    juce::TextButton clearButton { "x" };
    juce::ComboBox sortCombo, filterCombo;
    juce::String cellTemplate;
    std::unique_ptr<TemplateRow> templateRoot;
    juce::StringArray templateKeys;

    JUCE_DECLARE_NON_COPYABLE (TemplateListBoxComponent)
};

} // namespace samples
