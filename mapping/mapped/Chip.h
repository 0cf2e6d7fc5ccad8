#pragma once

#include "base/core/Clonable.h"
#include "base/core/Ref.h"
#include "base/core/RefCounted.h"
#include "mapping/Chip.h"

namespace mapped
{

/** Makes one chip class creatable by a class name: the wrapper owns a chip of its class, reports the
    class name and clones into a fresh wrapper with a fresh chip. */
class Chip : public core::RefCounted, public core::Clonable<Chip>
{
public:
    explicit Chip (mapping::Chip* wrapped) : chip (wrapped) {}

    mapping::Chip* getChip() const noexcept { return chip.get(); }

    virtual const juce::String& getClassName() const
    {
        static const juce::String unregistered ("Unregistered Class");
        return unregistered;
    }

    virtual void openWindow() {}

    /** The base shares its chip; every registered wrapper makes a fresh one. */
    Chip* clone() const override { return new Chip (chip.get()); }

private:
    const core::Ref<mapping::Chip> chip;
};

} // namespace mapped
