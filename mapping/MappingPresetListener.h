#pragma once

namespace mapping
{

class MappingPreset;

/** Told when the selected preset of a preset list changes, and when an option of the shown preset
    is edited. Possibly on another thread than the message thread for lists fed by a device. */
class MappingPresetListener
{
public:
    virtual ~MappingPresetListener() = default;
    virtual void presetChanged (MappingPreset* preset) = 0;
    virtual void presetOptionsChanged (MappingPreset* preset) { presetChanged (preset); }
};

} // namespace mapping
