/*
 * Appends ports and choices and answers their zero-based indices, which hold until clear, since
 * nothing is removed singly.
 */
#include "mapping/graph/PortDescriptorList.h"

namespace graph_plugin
{

int PortDescriptorList::add (const juce::String& name, int direction, int kind)
{
    ports.push_back ({ name, direction, kind, {} });
    return (int) ports.size() - 1;
}

int PortDescriptorList::addChoice (int portIndex, const juce::String& text)
{
    if (portIndex < 0 || portIndex >= size())
        return -1;

    auto& choices = ports[(size_t) portIndex].choices;
    choices.add (text);
    return choices.size() - 1;
}

const PortDescriptor* PortDescriptorList::get (int index) const noexcept
{
    // Points into the vector, so a later add or clear can invalidate it.
    return index >= 0 && index < size() ? &ports[(size_t) index] : nullptr;
}

} // namespace graph_plugin
