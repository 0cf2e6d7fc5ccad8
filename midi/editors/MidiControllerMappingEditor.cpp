/*
 * Lays out the device row above the controller editor and ties both to the mapping being edited. A
 * call to edit detaches the old mapping, listens to the new one, builds the wiring for the row and
 * hands the mapping to the controller editor. Afterwards a change of controller refreshes the
 * row's lock, and a change of the hi-res pin is copied to the strip.
 */
#include "midi/editors/MidiControllerMappingEditor.h"

#include "base/vice/HorizontalLayoutManager.h"
#include "mapping/control/Controller.h"
#include "midi/editors/ControllerInfoWindow.h"

namespace midi
{

namespace mapping_editor
{
const juce::BorderSize<int> frameInsets (15, 20, 15, 20);
constexpr int rowHeight = 60;
} // namespace mapping_editor

// Runs while the members are being initialised, so it is static and is handed the owner of the
// fallback. That owner is declared before mappingEditor, so a fallback list exists before the
// editor and is destroyed after it.
control::ControllerListBase& MidiControllerMappingEditor::controllerList (std::unique_ptr<MidiControllerList>& fallback)
{
    if (midiControllerList != nullptr)
        return *midiControllerList;

    fallback = std::make_unique<MidiControllerList>();
    return *fallback;
}

MidiControllerMappingEditor::MidiControllerMappingEditor()
    : mappingEditor (controllerList (noControllers)),
      deviceFrame (&status, juce::translate ("Device"), mapping_editor::frameInsets),
      takeOverFrame (&takeOver, juce::translate ("Take-Over Batch"), mapping_editor::frameInsets)
{
    for (juce::Component* child : std::initializer_list<juce::Component*> { &mappingEditor, &deviceFrame, &takeOverFrame })
        addAndMakeVisible (child);

    // The "i" button and a double click on a row edit a controller's information in this dialog.
    mappingEditor.getControllersEditor().getToolbar().getList().infoEditor = [this] (control::ControllerInfo& info, juce::LookAndFeel* lookAndFeel)
    { return control::ControllerInfoWindow::edit (info, this, lookAndFeel); };

    auto rowLayout = std::make_unique<vice::HorizontalLayoutManager>();
    // The layout takes ownership on the next line; this plain pointer is kept so that resized can
    // refill the row.
    row = rowLayout.get();
    layout.addLayout (std::move (rowLayout), mapping_editor::rowHeight);
    layout.addComponent (&mappingEditor);
}

MidiControllerMappingEditor::~MidiControllerMappingEditor()
{
    // The callback captures this editor, so it is cleared before the editor goes.
    mappingEditor.getControllersEditor().getToolbar().getList().infoEditor = nullptr;
    detach();
}

void MidiControllerMappingEditor::detach()
{
    if (mapping == nullptr)
        return;

    // Listening ends first, so nothing that happens while the wiring is taken down comes back here
    // from the mapping.
    mapping->removeListener (this);
    mapping->getHiResPin().removeListener (this);
    wiring = nullptr;
    mapping = nullptr;
}

bool MidiControllerMappingEditor::edit (core::Ref<MidiControllerMapping> newMapping)
{
    // The old wiring must be gone before a new one is built: both use the same strips, and a late
    // unwire would clear the port check and device name the new one had just set.
    detach();
    mapping = std::move (newMapping);

    if (mapping != nullptr)
    {
        mapping->addListener (this);
        // Plug state, name, switches and take-over, with the lock of the controller now attached.
        wiring = std::make_unique<MidiControllerStripWiring> (status, takeOver, mapping, isReadOnly());
        mapping->getHiResPin().addListener (this);
    }

    return mappingEditor.setObject (mapping);
}

bool MidiControllerMappingEditor::isReadOnly() const
{
    if (mapping == nullptr)
        return true;

    const auto controller = mapping->getController();
    return controller == nullptr || controller->isBuiltin();
}

void MidiControllerMappingEditor::controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller>)
{
    if (wiring != nullptr)
        wiring->refresh (isReadOnly());
}

// Copies the mapping's pairing to the strip's feedback pin, which sets the switch without a click
// and so does not drive the mapping again.
void MidiControllerMappingEditor::pinChanged (mapping::ChipPin* pin)
{
    // The pairing can change under the strip: a controller's document brings its own.
    if (mapping != nullptr && pin == &mapping->getHiResPin())
        status.getHiResFeedbackPin().set (mapping->getHiResPin().get());
}

void MidiControllerMappingEditor::languageChanged()
{
    deviceFrame.setTitle (juce::translate ("Device"));
    takeOverFrame.setTitle (juce::translate ("Take-Over"));
}

void MidiControllerMappingEditor::resized()
{
    // The row is refilled at each resize because the frame's width depends on the current width;
    // without clearing, the frames would be added again.
    row->clear();
    // Multiplying first matters in integer arithmetic: a width of 960 gives 620, whereas 31 / 48
    // alone would be 0.
    row->addComponent (&deviceFrame, getWidth() * 31 / 48);
    row->addComponent (&takeOverFrame);
    layout.layout (getLocalBounds());
}

} // namespace midi
