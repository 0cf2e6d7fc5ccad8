#pragma once

#include "lube/model/Object.h"

namespace lube
{

/** Descriptor of one of the interfaces that lube objects are asked about. Descriptors are static
    objects and never deleted through this class. */
class AnyInterface
{
public:
    virtual bool isImplementedBy (const Object* object) const = 0;

    /** The interface's name without the namespace, e.g. "Serializable". */
    const char* getName() const noexcept { return name; }

protected:
    explicit constexpr AnyInterface (const char* interfaceName) noexcept : name (interfaceName) {}
    ~AnyInterface() = default;

private:
    const char* name;
};

/** The descriptor of interface X, with X's name. */
template <typename X>
class Interface final : public AnyInterface
{
public:
    explicit constexpr Interface (const char* interfaceName) noexcept : AnyInterface (interfaceName) {}

    bool isImplementedBy (const Object* object) const override
    {
        return object != nullptr && dynamic_cast<const X*> (object) != nullptr;
    }
};

/** The fifteen descriptors, in the order in which getInterfaceNames lists names. */
const juce::Array<const AnyInterface*>& getInterfaceDescriptors();

} // namespace lube
