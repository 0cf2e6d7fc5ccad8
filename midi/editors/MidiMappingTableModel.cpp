/*
 * Collects distinct events under a lock and maps row numbers to control names, reporting changes
 * to both through one asynchronous update. The controls and assignments have no lock and belong to
 * the message thread. An assignment holds a row number, not an event, so it means something only
 * while the rows keep their order.
 */
#include "midi/editors/MidiMappingTableModel.h"

#include "midi/event/MidiEventText.h"

namespace midi
{

MidiMappingTableModel::~MidiMappingTableModel()
{
    // JUCE asserts when an AsyncUpdater is destroyed with an update still pending.
    cancelPendingUpdate();
}

void MidiMappingTableModel::addEvent (const MidiEvent& event)
{
    if (! accepting)
        return;

    {
        const juce::ScopedLock lock (eventLock);
        const auto key = event.getKey();

        // The first event of a key is kept: a hundred events with one key make one row, and the
        // later ones do not alter it.
        if (std::none_of (events.begin(), events.end(), [key] (const MidiEvent& listed) { return listed.getKey() == key; }))
            events.push_back (event);
    }

    // Triggers that arrive before the callback has run merge into one, so a burst of events costs
    // the listeners one notification.
    triggerAsyncUpdate();
}

void MidiMappingTableModel::resetEvents()
{
    {
        const juce::ScopedLock lock (eventLock);
        events.clear();
    }

    // The old row numbers would otherwise attach themselves to the next events captured.
    assignments.clear();
    triggerAsyncUpdate();
}

void MidiMappingTableModel::resetGroupControls()
{
    controls.clear();
    assignments.clear();
    triggerAsyncUpdate();
}

void MidiMappingTableModel::assign (int row, const juce::String& name)
{
    // Erasing first keeps each name on one row: with "A" on row 0, assigning "A" to row 2 leaves
    // row 0 without an entry.
    std::erase_if (assignments, [&name] (const auto& assigned) { return assigned.second == name; });
    assignments[row] = name;
    triggerAsyncUpdate();
}

bool MidiMappingTableModel::isComplete() const
{
    // Since assign keeps the names distinct, a count can stand in for a search: three controls
    // with two assignments are incomplete. Without assignments the answer is false even when there
    // are no controls.
    if (assignments.empty() || (int) assignments.size() < controls.size())
        return false;

    return std::none_of (assignments.begin(), assignments.end(), [] (const auto& assigned) { return assigned.second.isEmpty(); });
}

std::unique_ptr<MidiEvent> MidiMappingTableModel::getEventForControl (const juce::String& name) const
{
    const juce::ScopedLock lock (eventLock);

    for (const auto& [row, assigned] : assignments)
    {
        // The range check and the copy share one lock, and the copy stays valid when the vector
        // later grows or is emptied.
        if (assigned == name && juce::isPositiveAndBelow (row, (int) events.size()))
            return std::make_unique<MidiEvent> (events[(size_t) row]);
    }

    return {};
}

juce::String MidiMappingTableModel::getAssignment (int row) const
{
    const auto found = assignments.find (row);
    return found != assignments.end() ? found->second : juce::String();
}

int MidiMappingTableModel::getNumRows()
{
    const juce::ScopedLock lock (eventLock);
    return (int) events.size();
}

void MidiMappingTableModel::paintRowBackground (juce::Graphics& g, int, int, int, bool)
{
    g.fillAll (juce::Colour (21, 21, 21));
}

juce::String MidiMappingTableModel::describeRow (int row) const
{
    const juce::ScopedLock lock (eventLock);
    return juce::isPositiveAndBelow (row, (int) events.size()) ? describeEvent (events[(size_t) row], false) : juce::String();
}

void MidiMappingTableModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    const auto text = column == numberColumn ? juce::String (row + 1) : column == eventColumn ? describeRow (row) : juce::String();
    g.setFont (juce::Font (12.0f));
    g.setColour (juce::Colour (198, 206, 217));
    g.drawText (text, 0, 0, width, height, juce::Justification::centredLeft, false);
}

juce::Component* MidiMappingTableModel::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    // The list box hands over the old component, so it is deleted here; a new box is built from
    // the current controls each time.
    delete existing;

    if (column != controlColumn)
        return nullptr;

    // The box's name carries the row number, which comboBoxChanged reads back.
    auto* box = new juce::ComboBox (juce::String (row));

    for (int i = 0; i < controls.size(); ++i)
        box->addItem (controls[i], i + 1);

    box->addListener (this);
    const auto assigned = assignments.find (row);

    if (assigned == assignments.end())
        return box;

    // Searched from the end: a name listed twice shows as its last place.
    for (int i = controls.size(); --i >= 0;)
    {
        if (controls[i] == assigned->second)
        {
            // A notification here would run through comboBoxChanged into assign, which triggers
            // another update and with it another refresh of the cells.
            box->setSelectedItemIndex (i, juce::dontSendNotification);
            break;
        }
    }

    return box;
}

void MidiMappingTableModel::comboBoxChanged (juce::ComboBox* box)
{
    const auto index = box->getSelectedItemIndex();

    if (index < 0)
        return;

    // An index past the list (the controls changed since the box was made) assigns the empty name,
    // which leaves the table incomplete.
    assign (box->getName().getIntValue(), controls[index]);
}

void MidiMappingTableModel::handleAsyncUpdate()
{
    core::NullaryNotification<MidiMappingTableModel, MidiMappingTableModelListener, &MidiMappingTableModelListener::tableChanged> changed;
    notify (this, changed);
}

} // namespace midi
