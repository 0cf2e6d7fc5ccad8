#include "lube/model/Object.h"

#include "lube/model/ClonableObject.h"
#include "lube/model/Configurable.h"
#include "lube/model/Interface.h"
#include "lube/model/ObjectInterface.h"
#include "lube/model/Serializable.h"

namespace lube
{

namespace object_queries
{

/** One run-time cast from the virtual Object part to the interface; null when not implemented. */
template <typename X>
X* find (const Object* object) noexcept
{
    return dynamic_cast<X*> (const_cast<Object*> (object));
}

#define LUBE_INTERFACE_DESCRIPTOR(Name) \
    inline const Interface<Name> Name##Interface { #Name };
LUBE_OBJECT_INTERFACES (LUBE_INTERFACE_DESCRIPTOR)
#undef LUBE_INTERFACE_DESCRIPTOR

} // namespace object_queries

const juce::Array<const AnyInterface*>& getInterfaceDescriptors()
{
    using namespace object_queries;

    // Listing order of getInterfaceNames, which differs from the order of the queries.
    static const juce::Array<const AnyInterface*> table {
        &CompositeInterface, &ClonableObjectInterface, &ConfigurableInterface, &ComparableInterface,
        &EditableInterface, &EnumerableInterface, &LogicInterface, &NumericInterface, &PresentableInterface,
        &PrettyPrintableInterface, &ClassifiableInterface, &SearchableInterface, &SerializableInterface,
        &StorableInterface, &VariableInterface
    };
    return table;
}

#define LUBE_DEFINE_INTERFACE_QUERIES(Name) \
    bool Object::is##Name() const noexcept { return object_queries::find<Name> (this) != nullptr; } \
    const Name* Object::as##Name() const noexcept { return object_queries::find<Name> (this); } \
    Name* Object::as##Name() noexcept { return object_queries::find<Name> (this); } \
    Name* Object::to##Name() const noexcept { return object_queries::find<Name> (this); } \
    core::Ref<Name> Object::get##Name() noexcept { return object_queries::find<Name> (this); } \
    core::Ref<Name> Object::ref##Name() const noexcept { return object_queries::find<Name> (this); }
LUBE_OBJECT_INTERFACES (LUBE_DEFINE_INTERFACE_QUERIES)
#undef LUBE_DEFINE_INTERFACE_QUERIES

Object::~Object() = default;

const juce::String& Object::getClassName() const noexcept
{
    static const juce::String className ("Object");
    return className;
}

void Object::addListener (ObjectListener* listener)
{
    notifier.addListener (listener);
}

void Object::removeListener (ObjectListener* listener)
{
    notifier.removeListener (listener);
}

void Object::notifyChanged()
{
    core::NullaryNotification<Object, ObjectListener, &ObjectListener::objectChanged> notification;
    notifier.notify (this, notification);
}

void getInterfaceNames (const Object* object, juce::StringArray& names)
{
    names.clear();

    for (const auto* descriptor : getInterfaceDescriptors())
        if (descriptor->isImplementedBy (object))
            names.add (descriptor->getName());
}

} // namespace lube
