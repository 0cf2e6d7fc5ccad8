/*
 * Ties the learn window's controls to the engine: changes of name, device and preset are passed on
 * while the window is open, and OK or Cancel ends it with modal result 0 or 1. Preset
 * notifications go through one handler on the message thread, which brings the options view and
 * then the engine into line with the list's selection.
 */
#include "mapping/control/SingleEventMappingWindow.h"

namespace control
{

SingleEventMappingWindow::SingleEventMappingWindow (SingleEventLiveMappingEngine& liveEngine, mapping::PresetListModel& presets,
                                                    const juce::String& title, const juce::String& message, const DeviceChoiceList& devices)
    : LiveMapperWindow (title, message),
      engine (liveEngine),
      presetList (presets),
      optionsView (presets),
      presetSelector (presets),
      content (presetSelector, optionsView, deviceLabel, deviceChooser, nameLabel, nameEditor)
{
    deviceChooser.fill (devices);
    deviceChooser.addListener (this);
    nameEditor.setText (engine.getName(), false);
    nameEditor.addListener (this);
    presetList.addListener (this);
    addCustomComponent (&content);
    addButton ("OK", 0);
    addButton ("Cancel", 1);

    // The handler set here replaces the alert window's own, which would close the box on a click;
    // this way confirm can keep it open.
    for (auto* name : { "OK", "Cancel" })
        if (auto* button = findButton (name))
            button->onClick = [this, button] { buttonClicked (button); };

    showSelectedPreset();
}

SingleEventMappingWindow::~SingleEventMappingWindow()
{
    // The preset list must still exist at this point. The alert window does not own the content
    // component, so it is taken out before the members are destroyed.
    presetList.removeListener (this);
    removeCustomComponent (0);
}

void SingleEventMappingWindow::showDeviceChooser()
{
    deviceLabel.setBounds (0, 380, 150, 10);
    deviceChooser.setBounds (150, 380, 300, 10);
    deviceLabel.setVisible (true);
    deviceChooser.setVisible (true);
}

void SingleEventMappingWindow::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button->getName() == "Cancel")
    {
        engine.cancel();
        exitModalState (1);
        return;
    }

    if (findButton ("OK") == nullptr)
        return;

    // An option changed in the same message as the click still reaches the trial mapping.
    optionsView.sendPendingEdit();
    // Read again here, because a click on OK need not have been preceded by the return key or a
    // loss of focus.
    engine.setName (nameEditor.getText());

    if (engine.confirm())
        exitModalState (0);
}

juce::Button* SingleEventMappingWindow::findButton (const juce::String& text) const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

void SingleEventMappingWindow::comboBoxChanged (juce::ComboBox*)
{
    engine.setChannel (deviceChooser.getSelectedDevice());
}

void SingleEventMappingWindow::showSelectedPreset()
{
    optionsView.showPreset (presetList.getSelectedPreset());
}

void SingleEventMappingWindow::presetChanged (mapping::MappingPreset*)
{
    if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // The empty message is a mere wake-up: handleMessage reads the selection when it runs, so
        // a later change is not overwritten by an older one.
        postMessage (new juce::Message());
        return;
    }

    handleMessage (juce::Message());
}

void SingleEventMappingWindow::handleMessage (const juce::Message&)
{
    // The view is filled again for a different preset but left alone when an option of the shown
    // one changes, so its editors survive their own edits.
    if (optionsView.getShownPreset() != presetList.getSelectedPreset())
        showSelectedPreset();

    engine.optionsChanged();
}

void SingleEventMappingWindow::textEditorReturnKeyPressed (juce::TextEditor&)
{
    engine.setName (nameEditor.getText());
}

void SingleEventMappingWindow::textEditorFocusLost (juce::TextEditor&)
{
    engine.setName (nameEditor.getText());
}

void SingleEventMappingWindow::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Goes back to the last name the engine was given; false keeps the editor from notifying its
    // listeners.
    nameEditor.setText (engine.getName(), false);
}

void SingleEventMappingWindow::lookAndFeelChanged()
{
    LiveMapperWindow::lookAndFeelChanged();
    // A text editor stores font and colour with the text already in it, so a new look has to be
    // applied to that text explicitly.
    nameEditor.applyFontToAllText (nameEditor.getFont());
    nameEditor.applyColourToAllText (nameEditor.findColour (juce::TextEditor::textColourId));
}

} // namespace control
