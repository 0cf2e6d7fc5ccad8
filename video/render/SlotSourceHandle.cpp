#include "video/render/SlotSourceHandle.h"

#include "video/sources/Source.h"

namespace video
{

SlotSourceHandle::SlotSourceHandle (Source* s) : source (s) {}

SlotSourceHandle::~SlotSourceHandle()
{
    // Never loaded: no Ogre object to tear down, so any thread may delete it.
    if (auto* left = take(); left != nullptr && left->addReference (-1) <= 0)
        delete left;
}

SlotSourceHandle* SlotSourceHandle::fromVar (const juce::var& value)
{
    return dynamic_cast<SlotSourceHandle*> (value.getObject());
}

} // namespace video
