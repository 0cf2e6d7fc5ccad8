#pragma once

#include "base/core/Notifier.h"
#include "base/core/Ref.h"
#include "base/core/RefCounted.h"

#include <juce_core/juce_core.h>

namespace lube
{

class Object;

/** Told when a lube::Object changed. */
class ObjectListener
{
public:
    virtual ~ObjectListener() = default;
    virtual void objectChanged (Object* object) = 0;
};

// The fifteen interfaces that objects are asked about, in the order of their queries.
#define LUBE_OBJECT_INTERFACES(X) \
    X (ClonableObject) X (Comparable) X (Composite) X (Configurable) X (Editable) X (Enumerable) \
    X (Logic) X (Numeric) X (Presentable) X (PrettyPrintable) X (Classifiable) X (Searchable) \
    X (Serializable) X (Storable) X (Variable)

#define LUBE_DECLARE_INTERFACE_CLASS(Name) class Name;
LUBE_OBJECT_INTERFACES (LUBE_DECLARE_INTERFACE_CLASS)
#undef LUBE_DECLARE_INTERFACE_CLASS

/** The reflective base object of the value library: reference counted, asked at run time which
    interfaces it implements, and observable. A class implements an interface by deriving from it;
    every interface holds Object as a virtual base. The pointer forms of the queries take no
    reference: the caller keeps the object alive by other means while it uses the pointer. */
class Object : public core::RefCounted
{
public:
    Object() = default;

    /** A copy starts unreferenced, unobserved and without listeners. */
    Object (const Object&) : core::RefCounted() {}
    Object& operator= (const Object&) { return *this; }

    ~Object() override;

#define LUBE_DECLARE_INTERFACE_QUERIES(Name) \
    bool is##Name() const noexcept; \
    const Name* as##Name() const noexcept; \
    Name* as##Name() noexcept; \
    Name* to##Name() const noexcept; \
    core::Ref<Name> get##Name() noexcept; \
    core::Ref<Name> ref##Name() const noexcept;
    LUBE_OBJECT_INTERFACES (LUBE_DECLARE_INTERFACE_QUERIES)
#undef LUBE_DECLARE_INTERFACE_QUERIES

    /** "Object", whatever the class: one shared text. Any thread. */
    const juce::String& getClassName() const noexcept;

    /** The listener is not owned and must be removed before it is destroyed. */
    void addListener (ObjectListener* listener);
    void removeListener (ObjectListener* listener);

    /** Calls objectChanged on every listener, on the calling thread. */
    void notifyChanged();

private:
    core::Notifier<Object, ObjectListener> notifier;
};

/** Fills names with the names of the interfaces that object implements, in descriptor table order. */
void getInterfaceNames (const Object* object, juce::StringArray& names);

} // namespace lube
