#pragma once

namespace midi
{

class MidiMappingTableModel;

/** Hears, on the message thread, that the rows, the group controls or the assignments changed. */
class MidiMappingTableModelListener
{
public:
    virtual ~MidiMappingTableModelListener() = default;
    virtual void tableChanged (MidiMappingTableModel* model) = 0;
};

} // namespace midi
