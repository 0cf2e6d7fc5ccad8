#pragma once

#include "mapping/EventMapping.h"
#include "mapping/PresetListModel.h"

namespace control
{

class ControlCenter;

/** The keyboard presets that can drive an entry's target: those of the target's value kind, leaving
    out presets meant only for commands with a preset text. Message thread. */
class KeyboardPresetListModel : public mapping::PresetListModel
{
public:
    KeyboardPresetListModel (ControlCenter& centre, const EventMapping& entry);

    void refresh() override;
    /** Selects the first listed preset when none is selected. */
    void selectPresetForEntry();

private:
    ControlCenter& centre;
    const EventMapping entry;
};

} // namespace control
