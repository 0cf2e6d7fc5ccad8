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
    /** Lists the presets anew and shows the settings of an existing mapping: its preset selected,
        or none when it no longer suits the target, and always told to the listeners. */
    void selectSettings (const mapping::PresetSettings& options);

private:
    ControlCenter& centre;
    const EventMapping entry;
};

} // namespace control
