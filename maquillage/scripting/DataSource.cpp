#include "maquillage/scripting/DataSource.h"

#include "base/vice/XmlFromOutside.h"

namespace maquillage
{

const juce::Identifier DataSource::defaultKey ("default");
const juce::Identifier DataSource::iconUriKey ("iconUri");
const juce::Identifier DataSource::selectedIconUriKey ("selectedIconUri");
const juce::Identifier DataSource::selectableEntryTypeKey ("selectableEntryType");
const juce::Identifier DataSource::userEditableEntryTypeKey ("userEditableEntryType");

namespace DataSourceHelpers
{

const juce::String separatorText ("---");
const juce::String headerPrefix (">>>");

juce::String keyOrDefault (const juce::String& key)
{
    return key.isEmpty() ? DataSource::defaultKey.toString() : key;
}

/** A flag property reads true when its text's integer value is not 0. */
bool hasFlag (const juce::PropertySet& properties, const juce::Identifier& key)
{
    return properties.containsKey (key.toString()) && properties.getBoolValue (key.toString());
}

/** The entry's properties as their own XML document: inside the item as text (escaped when
    written, so any value reads back), or as child elements. */
void addPropertyDocument (juce::XmlElement& item, const juce::PropertySet& properties, bool asText)
{
    auto document = properties.createXml ("propertySet");

    if (asText)
        item.addTextElement (document->toString (juce::XmlElement::TextFormat().withoutHeader()));
    else
        item.addChildElement (document.release());
}

/** Moves the selected indexes for an insertion (shift +1) or a removal (shift -1) at index; the
    caller holds the selection's lock. */
void shiftSelection (DataSourceBase::Selection& selection, int index, int shift, bool dropIndex)
{
    juce::Array<int> shifted;

    for (auto selected : selection)
    {
        if (selected == index && dropIndex)
            continue;

        shifted.add (selected > index || (selected == index && shift > 0) ? selected + shift : selected);
    }

    selection.clear();

    for (auto selected : shifted)
        selection.add (selected);
}

} // namespace DataSourceHelpers

DataSource::DataSource (const juce::String& uri, int selectionKind, int availabilityKind)
    : DataSourceBase (uri), selectionBehaviour (selectionKind), availabilityBehaviour (availabilityKind)
{
    headerProperties.setValue (defaultKey.toString(), DataSourceHelpers::separatorText);
}

DataSource::DataSource (const juce::String& uri, DataSource& other)
    : DataSourceBase (uri), selectionBehaviour (0), availabilityBehaviour (0)
{
    const juce::ScopedLock sl (other.selection.getLock());
    selectionSaved = other.selectionSaved.load();
    selectionBehaviour = other.selectionBehaviour;
    availabilityBehaviour = other.availabilityBehaviour;

    for (auto* item : other.items)
        items.add (new juce::PropertySet (*item));

    headerProperties.setValue (defaultKey.toString(), DataSourceHelpers::separatorText);
}

DataSource::~DataSource()
{
    announceDeletion();
}

int DataSource::getSelectionBehaviour() const
{
    const juce::ScopedLock sl (selection.getLock());
    return selectionBehaviour;
}

int DataSource::getAvailabilityBehaviour() const
{
    const juce::ScopedLock sl (selection.getLock());
    return availabilityBehaviour;
}

void DataSource::setHeaderTitle (const juce::String& title)
{
    applyOnMessageThread ([this, title] { headerProperties.setValue (defaultKey.toString(), DataSourceHelpers::headerPrefix + title); });
}

void DataSource::clear()
{
    applyOnMessageThread ([this] {
        const juce::ScopedLock sl (selection.getLock());
        items.clear();
        selection.clear();
    });
}

void DataSource::clearItems (bool notify)
{
    clear();

    if (notify)
        applyOnMessageThread ([this] { postChangedMessage(); });
}

int DataSource::getNumItems() const
{
    const juce::ScopedLock sl (selection.getLock());
    return items.size();
}

bool DataSource::isIndexInRange (int index) const
{
    return juce::isPositiveAndBelow (index, items.size());
}

juce::PropertySet DataSource::getItem (int index) const
{
    const juce::ScopedLock sl (selection.getLock());
    return isIndexInRange (index) ? *items[index] : juce::PropertySet();
}

juce::PropertySet* DataSource::getItemProperties (int index)
{
    const juce::ScopedLock sl (selection.getLock());
    return items[index];
}

const juce::PropertySet* DataSource::getItemPropertiesConst (int index) const
{
    const juce::ScopedLock sl (selection.getLock());
    return items[index];
}

juce::String DataSource::getStringAt (int index, const juce::String& key) const
{
    const juce::ScopedLock sl (selection.getLock());
    return isIndexInRange (index) ? items[index]->getValue (DataSourceHelpers::keyOrDefault (key)) : juce::String();
}

int DataSource::indexOfItemWith (const juce::String& key, const juce::String& value) const
{
    const juce::ScopedLock sl (selection.getLock());

    for (int i = 0; i < items.size(); ++i)
        if (items[i]->getValue (key) == value)
            return i;

    return -1;
}

int DataSource::indexOfString (const juce::String& text) const
{
    return indexOfItemWith (defaultKey.toString(), text);
}

bool DataSource::containsString (const juce::String& text) const
{
    return indexOfString (text) >= 0;
}

bool DataSource::isMultipleSelection() const
{
    return getSelectionBehaviour() == multipleSelection;
}

void DataSource::postSelectionNotification (int behaviour)
{
    if (behaviour == consumingSelection)
        postAvailabilityChangedMessage();
    else
        postSelectionChangedMessage();
}

bool DataSource::setSelected (int index, bool selected, bool notify)
{
    const juce::ScopedLock sl (selection.getLock());
    const bool present = selection.contains (index);

    if (selected && ! present && isIndexInRange (index))
    {
        if (selectionBehaviour == singleSelection)
            selection.clear();

        selection.add (index);
    }
    else if (! selected && present)
    {
        if (selectionBehaviour == singleSelection)
            selection.clear();
        else
            selection.removeValue (index);
    }
    else if (index == -1 && selected && ! selection.isEmpty())
    {
        selection.clear();

        if (notify)
            postSelectionChangedMessage();

        return true;
    }
    else
    {
        return false;
    }

    if (notify)
        postSelectionNotification (selectionBehaviour);

    return true;
}

void DataSource::setSelectedInOrder (int index, bool selected)
{
    applyOnMessageThread ([this, index, selected] { setSelected (index, selected, true); });
}

bool DataSource::isSelected (int index) const
{
    const juce::ScopedLock sl (selection.getLock());
    return selectionBehaviour != consumingSelection && selection.contains (index);
}

int DataSource::getFirstSelectedIndex() const
{
    const juce::ScopedLock sl (selection.getLock());
    return selection.isEmpty() ? -1 : selection.getFirst();
}

bool DataSource::selectWhere (const juce::String& key, const juce::String& value, bool selected, bool notify)
{
    const juce::ScopedLock sl (selection.getLock());
    const auto index = indexOfItemWith (key, value);

    if (index < 0)
        return false;

    setSelected (index, selected, notify);
    return true;
}

void DataSource::makeAllAvailable()
{
    {
        const juce::ScopedLock sl (selection.getLock());
        unavailable.clear();
    }

    postAvailabilityChangedMessage();
}

void DataSource::setAvailable (int index, bool available)
{
    {
        const juce::ScopedLock sl (selection.getLock());

        if (available)
            unavailable.removeValue (index);
        else
            unavailable.add (index);
    }

    postAvailabilityChangedMessage();
}

bool DataSource::isAvailable (int index) const
{
    const juce::ScopedLock sl (selection.getLock());

    switch (availabilityBehaviour)
    {
        case availableWhenNotSelected: return ! selection.contains (index);
        case firstAndNotSelectedAvailable: return index == 0 || ! selection.contains (index);
        case availableUnlessMarked: return ! unavailable.contains (index);
        default: return true;
    }
}

int DataSource::addItem (const juce::PropertySet& properties, bool notify)
{
    if (isOffMessageThread())
    {
        applyOnMessageThread ([this, properties, notify] { addItem (properties, notify); });
        return -1;
    }

    int index = 0;

    {
        const juce::ScopedLock sl (selection.getLock());
        items.add (new juce::PropertySet (properties));
        index = items.size() - 1;
    }

    if (notify)
        postChangedMessage();

    return index;
}

void DataSource::replaceItem (int index, const juce::PropertySet& properties, bool notify)
{
    changeItem (index, [properties] (juce::PropertySet& item) {
        item.clear();
        item.addAllPropertiesFrom (properties);
    }, notify ? &DataSource::postChangedMessage : nullptr);
}

void DataSource::setItemValue (int index, const juce::String& key, const juce::String& value)
{
    changeItem (index, [key, value] (juce::PropertySet& item) { item.setValue (key, value); },
                &DataSource::postSelectionChangedMessage);
}

void DataSource::changeItem (int index, std::function<void (juce::PropertySet&)> change, void (DataSource::*announce)())
{
    if (isOffMessageThread())
    {
        applyOnMessageThread ([this, index, change, announce] { changeItem (index, change, announce); });
        return;
    }

    {
        const juce::ScopedLock sl (selection.getLock());

        if (! isIndexInRange (index))
            return;

        change (*items[index]);
    }

    if (announce != nullptr)
        (this->*announce)();
}

int DataSource::insertItem (const juce::PropertySet& properties, int index, bool notify)
{
    if (isOffMessageThread())
    {
        applyOnMessageThread ([this, properties, index, notify] { insertItem (properties, index, notify); });
        return -1;
    }

    int last = 0;

    {
        const juce::ScopedLock sl (selection.getLock());

        if (isIndexInRange (index))
            items.insert (index, new juce::PropertySet (properties));
        else
            items.add (new juce::PropertySet (properties));

        if (index >= 0)
            DataSourceHelpers::shiftSelection (selection, index, +1, false);

        last = items.size() - 1;
    }

    if (notify)
        postChangedMessage();

    return last;
}

bool DataSource::isSelectable (int index) const
{
    const auto* item = items[index];
    return item != nullptr
           && (! item->containsKey (selectableEntryTypeKey.toString()) || item->getBoolValue (selectableEntryTypeKey.toString()));
}

void DataSource::removeItem (int index, bool notify)
{
    applyOnMessageThread ([this, index, notify] {
        bool wasSelected = false;

        {
            const juce::ScopedLock sl (selection.getLock());
            wasSelected = selection.contains (index);

            if (isIndexInRange (index))
            {
                items.remove (index);
                // A single selection stays on the position: the entry that moved into it is selected.
                DataSourceHelpers::shiftSelection (selection, index, -1, selectionBehaviour != singleSelection);
            }
            else if (wasSelected && selectionBehaviour != singleSelection)
            {
                selection.removeValue (index);
            }

            if (wasSelected && selectionBehaviour == singleSelection && index == items.size())
            {
                selection.removeValue (index);

                if (isSelectable (items.size() - 1))
                    selection.add (items.size() - 1);
            }
        }

        if (! notify)
            return;

        postChangedMessage();

        if (wasSelected)
            postSelectionChangedMessage();

        postItemRemovedMessage (index);
    });
}

//==============================================================================================
// State text

std::unique_ptr<juce::XmlElement> DataSource::createStateXml (bool userEditableItemsOnly, bool wrapInCData) const
{
    using namespace DataSourceHelpers;

    auto root = std::make_unique<juce::XmlElement> ("dataSource");
    root->setAttribute ("uri", getUri());
    root->createNewChildElement ("availability")->setAttribute ("availabilityBehaviour", availabilityBehaviour);

    auto* selected = root->createNewChildElement ("selection");
    selected->setAttribute ("selectionBehaviour", selectionBehaviour);

    for (auto index : selection)
    {
        if (! isIndexInRange (index))
            continue;

        auto* item = selected->createNewChildElement ("item");
        item->setAttribute ("index", index);
        addPropertyDocument (*item, *items[index], wrapInCData);
    }

    auto* entries = root->createNewChildElement ("items");

    for (auto* properties : items)
        if (! userEditableItemsOnly || hasFlag (*properties, userEditableEntryTypeKey))
            addPropertyDocument (*entries->createNewChildElement ("item"), *properties, wrapInCData);

    return root;
}

juce::String DataSource::createStateText (bool userEditableItemsOnly, bool wrapInCData)
{
    const juce::ScopedLock sl (selection.getLock());
    return createStateXml (userEditableItemsOnly, wrapInCData)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void DataSource::restoreState (const juce::String& stateText)
{
    if (stateText.isEmpty())
        return;

    applyOnMessageThread ([this, stateText] {
        // Saved states come from the settings file, which anyone may edit.
        if (const auto state = vice::parseXmlFromOutside (stateText))
            applyRestoredState (*state);
    });
}

void DataSource::applyRestoredState (const juce::XmlElement& state)
{
    auto* selected = findChildByPath (&state, "selection");
    auto* availability = findChildByPath (&state, "availability");

    {
        const juce::ScopedLock sl (selection.getLock());

        if (selected != nullptr)
            selectionBehaviour = selected->getIntAttribute ("selectionBehaviour");

        if (availability != nullptr)
            availabilityBehaviour = availability->getIntAttribute ("availabilityBehaviour");
    }

    // Before the entries: an index beyond those present now selects nothing.
    if (selected != nullptr)
        for (auto* item : selected->getChildIterator())
            setSelected (item->getIntAttribute ("index"), true, true);

    if (auto* entries = findChildByPath (&state, "items"))
    {
        for (auto* item : entries->getChildIterator())
        {
            const auto document = vice::parseXmlFromOutside (item->getAllSubText());
            juce::PropertySet properties;

            if (document != nullptr)
                properties.restoreFromXml (*document);

            addItem (properties, true);
        }
    }
}

//==============================================================================================

juce::XmlElement* findChildByPath (const juce::XmlElement* element, const juce::String& path)
{
    auto* reached = const_cast<juce::XmlElement*> (element);

    for (const auto& name : juce::StringArray::fromTokens (path, "/", {}))
    {
        if (reached == nullptr)
            return nullptr;

        reached = reached->getChildByName (name);
    }

    return reached;
}

juce::String trimWhitespace (const juce::String& text)
{
    return text.trimCharactersAtStart (" \t\n\r").trimCharactersAtEnd (" \t\n\r");
}

} // namespace maquillage
