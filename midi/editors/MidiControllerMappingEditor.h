#pragma once

#include "base/vice/Frame.h"
#include "base/vice/VerticalLayoutManager.h"
#include "mapping/ChipPinListener.h"
#include "mapping/control/ControllerMappingEditor.h"
#include "midi/controllers/MidiControllerList.h"
#include "midi/editors/MidiControllerStripWiring.h"
#include "services/babylon/LocalisationListener.h"

#include <memory>

namespace midi
{

/** The editor of one MIDI device's mapping, as a tab of the MIDI settings shows it: a row with the
    device's strip ("Device") and its take-over buttons ("Take-Over Batch") above the controller
    editor, which picks the device's controller among the MIDI controllers and shows its mappings.
    The row drives the mapping's pins and follows its plug state and 14-bit pairing; a built-in
    controller, or none, locks pairing and take-over. Message thread. */
class MidiControllerMappingEditor : public juce::Component,
                                    private mapping::ChipPinListener,
                                    private babylon::LocalisationListener,
                                    private control::ControllerMappingListener
{
public:
    /** Picks among the process-wide MIDI controllers; without that list, among none. */
    MidiControllerMappingEditor();
    ~MidiControllerMappingEditor() override;

    /** Shows and wires the mapping (null: none); what the controller editor answers. */
    bool edit (core::Ref<MidiControllerMapping> mapping);
    void clear() { edit ({}); }
    core::Ref<MidiControllerMapping> getMapping() const { return mapping; }

    MidiControllerStatus& getStatus() noexcept { return status; }
    MidiControllerTakeOverTriggers& getTakeOver() noexcept { return takeOver; }
    vice::Frame& getDeviceFrame() noexcept { return deviceFrame; }
    vice::Frame& getTakeOverFrame() noexcept { return takeOverFrame; }
    control::ControllerMappingEditor& getMappingEditor() noexcept { return mappingEditor; }

    void resized() override;

private:
    core::Ref<MidiControllerMapping> mapping;
    std::unique_ptr<MidiControllerList> noControllers;
    control::ControllerMappingEditor mappingEditor;
    MidiControllerStatus status;
    vice::Frame deviceFrame;
    MidiControllerTakeOverTriggers takeOver;
    vice::Frame takeOverFrame;
    std::unique_ptr<MidiControllerStripWiring> wiring;
    vice::VerticalLayoutManager layout;
    vice::LayoutManager* row = nullptr;

    static control::ControllerListBase& controllerList (std::unique_ptr<MidiControllerList>& fallback);

    void detach();
    bool isReadOnly() const;
    void pinChanged (mapping::ChipPin* pin) override;
    void languageChanged() override;
    void controllerChanged (control::ControllerMappingBase*, core::Ref<control::Controller>) override;
};

} // namespace midi
