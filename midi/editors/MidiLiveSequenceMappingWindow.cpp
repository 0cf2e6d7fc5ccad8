/*
 * Joins the learning engine, the preset list, the event table and the adapter in one modal window.
 * A new preset passes through the options view, the adapter and the table before the engine is
 * polled; a table change first updates OK, then polls. Name and device choices go straight to the
 * engine. The window's own handlers end the modal state only when the engine's confirm or cancel
 * returns true.
 */
#include "midi/editors/MidiLiveSequenceMappingWindow.h"

namespace midi
{

MidiLiveSequenceMappingWindow::MidiLiveSequenceMappingWindow (control::EventSequenceLiveMappingEngine& liveEngine,
                                                              MidiEventSequenceLiveMappingEngineAdapter& engineAdapter,
                                                              MidiPresetListModel& presets, MidiMappingTableModel& table,
                                                              const juce::String& title, const juce::String& message,
                                                              const control::DeviceChoiceList& devices)
    : LiveMapperWindow (title, message),
      engine (liveEngine),
      adapter (engineAdapter),
      presetList (presets),
      tableModel (table),
      sequence (table),
      optionsView (presets),
      presetSelector (presets),
      content (presetSelector, sequence, optionsView, deviceLabel, deviceChooser, nameLabel, nameEditor)
{
    presetList.addListener (this);
    tableModel.addListener (this);
    deviceChooser.fill (devices);
    deviceChooser.addListener (this);
    nameEditor.setText (engine.getName(), false);
    nameEditor.addListener (this);
    addCustomComponent (&content);
    addButton (juce::translate ("OK"), 0);
    addButton (juce::translate ("Cancel"), 1);

    // Clicks go through buttonClicked, so that the engine is asked before the modal state ends.
    // The lookup needs the same translated words the buttons were added with.
    for (const auto& text : { juce::translate ("OK"), juce::translate ("Cancel") })
        if (auto* button = findButton (text))
            button->onClick = [this, button] { buttonClicked (button); };

    if (auto* ok = findButton (juce::translate ("OK")))
        ok->setEnabled (false);

    // Comes after the listeners are registered, so that a change it reports reaches presetChanged.
    presetList.refreshForGroup();
}

MidiLiveSequenceMappingWindow::~MidiLiveSequenceMappingWindow()
{
    presetList.removeListener (this);
    tableModel.removeListener (this);
    deviceChooser.removeListener (this);
    nameEditor.removeListener (this);
    // The content is a member of this class, so it is taken out of the window before the members
    // are destroyed.
    removeCustomComponent (0);
}

juce::Button* MidiLiveSequenceMappingWindow::findButton (const juce::String& text) const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

void MidiLiveSequenceMappingWindow::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button->getButtonText() == juce::translate ("Cancel"))
    {
        if (engine.cancel())
            exitModalState (1);

        return;
    }

    // Stored here too, because the click can come before Return or a loss of focus has passed the
    // typed name on; confirm must find it in place.
    engine.setName (nameEditor.getText());

    if (engine.confirm())
        exitModalState (0);
}

void MidiLiveSequenceMappingWindow::presetChanged (mapping::MappingPreset* preset)
{
    optionsView.showPreset (preset);
    // The adapter hears of the preset first, so that the table refresh and the poll work from the
    // state it leaves.
    adapter.presetChanged (preset);
    sequence.refreshTable();
    engine.poll();
}

void MidiLiveSequenceMappingWindow::tableChanged (MidiMappingTableModel*)
{
    if (auto* ok = findButton (juce::translate ("OK")))
        ok->setEnabled (tableModel.isComplete());

    engine.poll();
}

void MidiLiveSequenceMappingWindow::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Escape drops typing not yet passed on, by showing the name the engine holds.
    nameEditor.setText (engine.getName(), true);
}

} // namespace midi
