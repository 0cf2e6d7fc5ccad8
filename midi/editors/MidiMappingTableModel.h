#pragma once

#include "base/core/Notifier.h"
#include "mapping/midi/MidiEvent.h"
#include "midi/editors/MidiMappingTableModelListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace midi
{

/** The MIDI events captured while a group command (a jog wheel, say) is learnt, one row each, and
    which control of the chosen group preset each row stands for; a control stands for one row at
    most. Changes reach the listeners later on the message thread, one notification a burst.
    Events may be added from any thread; the rest is message-thread work. */
class MidiMappingTableModel : public juce::TableListBoxModel,
                              private juce::ComboBox::Listener,
                              private juce::AsyncUpdater,
                              public core::Notifier<MidiMappingTableModel, MidiMappingTableModelListener>
{
public:
    enum Column
    {
        numberColumn = 1,
        eventColumn = 2,
        controlColumn = 3
    };

    MidiMappingTableModel() = default;
    ~MidiMappingTableModel() override;

    void setAccepting (bool shouldAccept) noexcept { accepting = shouldAccept; }
    /** Lists a copy unless an event of the same key is listed; ignored while not accepting. */
    void addEvent (const MidiEvent& event);
    /** Empties the rows and the assignments. */
    void resetEvents();
    void addGroupControlName (const juce::String& name) { controls.add (name); }
    /** Empties the group controls and the assignments; the rows stay. */
    void resetGroupControls();
    /** The control leaves any other row it stood for. */
    void assign (int row, const juce::String& name);

    /** Every group control stands for a row, and no assigned name is empty. */
    bool isComplete() const;
    /** A copy of the event of the row the control stands for; null when none does. */
    std::unique_ptr<MidiEvent> getEventForControl (const juce::String& name) const;
    /** The control the row stands for; empty when none. */
    juce::String getAssignment (int row) const;
    const juce::StringArray& getGroupControlNames() const noexcept { return controls; }

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    /** The control column's choice of group control; no component in the others. */
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

private:
    std::atomic<bool> accepting { true };
    mutable juce::CriticalSection eventLock;
    std::vector<MidiEvent> events;
    juce::StringArray controls;
    std::map<int, juce::String> assignments;

    void comboBoxChanged (juce::ComboBox* box) override;
    void handleAsyncUpdate() override;
    juce::String describeRow (int row) const;
};

} // namespace midi
