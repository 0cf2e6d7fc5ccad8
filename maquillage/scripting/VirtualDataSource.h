#pragma once

#include "maquillage/scripting/DataSourceBase.h"

namespace maquillage
{

/** Several data sources shown as one list: each member contributes its own header entry (a "---"
    separator or ">>>" and a title) followed by its entries. A skin element whose "dataSource"
    names several URIs separated by commas makes one and owns it; it is never registered. It listens
    to its members and forwards their notifications. Member counts are read afresh at every call.
    Message thread, except the readers its members allow elsewhere. */
class VirtualDataSource : public DataSourceBase,
                          private DataSourceListener
{
public:
    explicit VirtualDataSource (const juce::String& uri);
    ~VirtualDataSource() override;

    /** Appends the source (null is ignored) and listens to it, which posts a change; with notify
        also posts a change and a selection change. */
    void addMember (DataSourceBase* source, bool notify);
    /** Drops the first member with the URI; posts nothing. */
    void removeMember (const juce::String& uri);
    void removeAllMembers();
    int getNumMembers() const noexcept { return members.size(); }
    DataSourceBase* getMember (int index) const noexcept { return members[index]; }

    void setHeaderTitle (const juce::String&) override {}
    const juce::PropertySet& getHeaderProperties() const override;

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
    bool isSelected (int index) const override;
    int getFirstSelectedIndex() const override;
    const Selection& getSelection() override;
    bool selectWhere (const juce::String& key, const juce::String& value, bool selected, bool notify) override;
    int indexOfItemWith (const juce::String& key, const juce::String& value) const override;

    void makeAllAvailable() override;
    void setAvailable (int index, bool available) override;
    bool isAvailable (int index) const override;

    void setSelectionSaved (bool) override {}
    bool isSelectionSaved() const override { return false; }
    void restoreState (const juce::String&) override {}
    juce::String createStateText (bool, bool) override { return {}; }

private:
    /** Where a composite index lands: a member's entry (entry >= 0), a member's header (entry -1),
        or beyond the end (member null). */
    struct Location
    {
        DataSourceBase* member = nullptr;
        int entry = -1;
        bool isEntry() const noexcept { return member != nullptr && entry >= 0; }
    };

    Location locate (int index) const;
    /** The composite index of a member's entry; j < 0 answers -1. */
    int compositeIndexOf (int memberPosition, int entry) const;
    const juce::PropertySet* propertiesAt (int index) const;

    // DataSourceListener: the members' notifications become this composite's own.
    void dataSourceChanged (DataSourceBase*) override { postChangedMessage(); }
    void selectionChanged (DataSourceBase*) override { postSelectionChangedMessage(); }
    void availabilityChanged (DataSourceBase*) override { postAvailabilityChangedMessage(); }
    void dataSourceReplaced (DataSourceBase* oldSource, DataSourceBase* newSource) override;
    void dataSourceDeleted (DataSourceBase* source) override;

    juce::Array<DataSourceBase*> members;
    Selection combinedSelection;

    JUCE_DECLARE_NON_COPYABLE (VirtualDataSource)
};

} // namespace maquillage
