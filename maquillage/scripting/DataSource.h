#pragma once

#include "maquillage/scripting/DataSourceBase.h"

#include <atomic>

namespace maquillage
{

/** The list data source: an ordered list of entries (property sets of texts), a selection, an
    availability rule and a state text the registry saves in the settings. Engine registrars
    publish their lists with it, scripts build theirs, the registry makes empty ones as placeholders.

    One lock (the selection's) guards entries, selection and availability, so any thread may read
    and select. The entries themselves change only on the message thread: asked for on another
    thread, a change is posted there and applied in call order, and answers what it cannot know yet
    (-1 for an index). */
class DataSource : public DataSourceBase
{
public:
    enum SelectionBehaviour
    {
        singleSelection = 0,    ///< selecting clears the selection first
        multipleSelection = 1,  ///< selecting adds, deselecting removes
        consumingSelection = 2  ///< as multiple, but entries never show selected: selection marks them taken
    };

    enum AvailabilityBehaviour
    {
        allAvailable = 0,
        availableWhenNotSelected = 1,
        firstAndNotSelectedAvailable = 2, ///< entry 0 always available
        availableUnlessMarked = 3         ///< available unless setAvailable marked it
    };

    static const juce::Identifier defaultKey;               ///< "default": the entry's main text
    static const juce::Identifier iconUriKey;               ///< "iconUri"
    static const juce::Identifier selectedIconUriKey;       ///< "selectedIconUri"
    static const juce::Identifier selectableEntryTypeKey;   ///< "selectableEntryType": false keeps it from being picked after a removal
    static const juce::Identifier userEditableEntryTypeKey; ///< "userEditableEntryType": added by the user; the only entries saved

    DataSource (const juce::String& uri, int selectionBehaviour, int availabilityBehaviour);

    /** A source with the other's entries, behaviours and saved flag, but not its selection. */
    DataSource (const juce::String& uri, DataSource& other);

    ~DataSource() override;

    void setHeaderTitle (const juce::String& title) override;
    const juce::PropertySet& getHeaderProperties() const override { return headerProperties; }

    void clear() override;
    int getNumItems() const override;
    juce::PropertySet getItem (int index) const override;
    juce::PropertySet* getItemProperties (int index) override;
    juce::String getStringAt (int index, const juce::String& key) const override;
    const juce::PropertySet* getItemPropertiesConst (int index) const override;
    bool containsString (const juce::String& text) const override;
    int indexOfString (const juce::String& text) const override;

    bool isMultipleSelection() const override;
    bool setSelected (int index, bool selected, bool notify) override;
    /** setSelected on the message thread, behind every entry change posted before it from other
        threads: a selection of an entry just added, and posted, finds it. Any thread. */
    void setSelectedInOrder (int index, bool selected);
    bool isSelected (int index) const override;
    int getFirstSelectedIndex() const override;
    const Selection& getSelection() override { return selection; }
    bool selectWhere (const juce::String& key, const juce::String& value, bool selected, bool notify) override;
    int indexOfItemWith (const juce::String& key, const juce::String& value) const override;

    void makeAllAvailable() override;
    void setAvailable (int index, bool available) override;
    bool isAvailable (int index) const override;

    void setSelectionSaved (bool shouldBeSaved) override { selectionSaved = shouldBeSaved; }
    bool isSelectionSaved() const override { return selectionSaved; }
    void restoreState (const juce::String& stateText) override;
    juce::String createStateText (bool userEditableItemsOnly, bool wrapInCData) override;

    /** Appends a copy; answers its index (-1 when posted from another thread). */
    int addItem (const juce::PropertySet& properties, bool notify);

    /** Inserts a copy before the index (appends for an index outside the list), keeping the
        selection on the same entries; answers the new count minus one (-1 when posted). */
    int insertItem (const juce::PropertySet& properties, int index, bool notify);

    /** Replaces every value of the entry by the given ones; an index outside the list changes
        nothing. Posted from another thread. */
    void replaceItem (int index, const juce::PropertySet& properties, bool notify);

    /** Sets one value of the entry and announces a selection change (what list widgets redraw
        from); an index outside the list changes nothing. Posted from another thread. */
    void setItemValue (int index, const juce::String& key, const juce::String& value);

    /** Removes the entry, keeping the selection on the same entries; a removed single selection
        moves to the new last entry when the last one went. Notifies a change, a selection change
        when it was selected, and the removal. */
    void removeItem (int index, bool notify);

    /** As clear, and with notify posts a change. */
    void clearItems (bool notify);

    int getSelectionBehaviour() const;
    int getAvailabilityBehaviour() const;

private:
    bool isIndexInRange (int index) const;
    /** Changes the entry under the lock and announces it (posted from another thread). */
    void changeItem (int index, std::function<void (juce::PropertySet&)> change, void (DataSource::*announce)());
    bool isSelectable (int index) const;
    void postSelectionNotification (int behaviour);
    void applyRestoredState (const juce::XmlElement& state);
    std::unique_ptr<juce::XmlElement> createStateXml (bool userEditableItemsOnly, bool wrapInCData) const;

    std::atomic<bool> selectionSaved { false };
    juce::OwnedArray<juce::PropertySet> items;
    int selectionBehaviour;
    Selection selection;
    int availabilityBehaviour;
    juce::SortedSet<int> unavailable;
    juce::PropertySet headerProperties;

    JUCE_DECLARE_NON_COPYABLE (DataSource)
};

/** The element reached from element by the child names of path, separated by "/"; null when a step
    is missing or element is null. */
juce::XmlElement* findChildByPath (const juce::XmlElement* element, const juce::String& path);

/** The text without spaces, tabs, line feeds and carriage returns at either end. */
juce::String trimWhitespace (const juce::String& text);

} // namespace maquillage
