/*
 * Checks how an object tells which interfaces it implements, and how reference counts, listeners
 * and clones behave around that. The is and as queries inspect an object without touching its
 * count, while a handle to one of its interfaces shares the count of the whole object. Properties,
 * Values and an object without interfaces serve as samples. Change notifications are observed
 * through strict mocks, which turn an unexpected call into a failure.
 */
#include "lube/model/ClonableObject.h"
#include "lube/model/Configurable.h"
#include "lube/model/Interface.h"
#include "lube/model/ObjectInterface.h"
#include "lube/model/Properties.h"
#include "lube/model/Serializable.h"
#include "lube/model/Values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace object_test
{

/** An object that implements no interface. */
class PlainObject : public lube::Object
{
};

/** Counts its deletions, to show that the last handle deletes the whole object once. */
class CountedProperties : public lube::Properties
{
public:
    explicit CountedProperties (int& deletionCounter) : deletions (deletionCounter) {}
    ~CountedProperties() override { ++deletions; }

private:
    // Refers to a counter in the test, which must outlive the object because the destructor writes
    // to it.
    int& deletions;
};

class MockListener : public lube::ObjectListener
{
public:
    MOCK_METHOD (void, objectChanged, (lube::Object*), (override));
};

} // namespace object_test

TEST (Object, PropertiesAnswerTheirInterfacesOnly)
{
    core::Ref<lube::Properties> properties (new lube::Properties());
    // Queries through a const base reference show that neither the concrete type nor write access
    // is needed.
    const lube::Object& object = *properties;

    EXPECT_TRUE (object.isClonableObject());
    EXPECT_TRUE (object.isConfigurable());
    EXPECT_FALSE (object.isSerializable());
    EXPECT_EQ (object.asSerializable(), nullptr);
    EXPECT_TRUE (properties->getSerializable().isNull());
    EXPECT_EQ (properties->getReferenceCount(), 1); // a failed handle query takes no reference

    // Every form of a query reaches the same interface part of the one object; only the handles
    // take a reference.
    lube::Configurable* configurable = properties.get();
    EXPECT_EQ (object.asConfigurable(), configurable);
    EXPECT_EQ (properties->asConfigurable(), configurable);
    EXPECT_EQ (object.toConfigurable(), configurable);
    EXPECT_EQ (properties->getReferenceCount(), 1);

    // The named handle stays in scope for the next check, so the count is 2: one for properties
    // and one for this.
    const auto handle = object.refConfigurable();
    EXPECT_EQ (handle.get(), configurable);
    EXPECT_EQ (properties->getReferenceCount(), 2);
}

TEST (Object, InterfacesWithoutImplementersAreNeverFound)
{
    // These objects live on the stack, so no handle may own them: the last handle to go deletes
    // its object. The handle queries below are therefore limited to interfaces that none of the
    // three implements.
    lube::Properties properties;
    lube::Values values;
    object_test::PlainObject plain;

    for (lube::Object* object : std::initializer_list<lube::Object*> { &properties, &values, &plain })
    {
        EXPECT_FALSE (object->isComparable());
        EXPECT_FALSE (object->isComposite());
        EXPECT_FALSE (object->isEditable());
        EXPECT_FALSE (object->isEnumerable());
        EXPECT_FALSE (object->isLogic());
        EXPECT_EQ (object->asNumeric(), nullptr);
        EXPECT_EQ (object->toPresentable(), nullptr);
        EXPECT_TRUE (object->getPrettyPrintable().isNull()); // empty handles: nothing to release
        EXPECT_TRUE (object->refClassifiable().isNull());
        EXPECT_FALSE (object->isSearchable());
        EXPECT_FALSE (object->isStorable());
        EXPECT_FALSE (object->isVariable());
        EXPECT_EQ (object->getClassName(), "Object");
    }
}

TEST (Object, InterfaceNamesFollowTheDescriptorTable)
{
    lube::Properties properties;
    lube::Values values;
    object_test::PlainObject plain;
    // The old entry must be gone after the first call, which shows that getInterfaceNames replaces
    // the list and does not append to it.
    juce::StringArray names { "stale" };

    lube::getInterfaceNames (&properties, names);
    EXPECT_EQ (names.joinIntoString (","), "ClonableObject,Configurable");

    lube::getInterfaceNames (&values, names);
    EXPECT_EQ (names.joinIntoString (","), "ClonableObject,Serializable");

    // The list still holds two names from the call before, so an empty result shows it is cleared
    // even when nothing is found.
    lube::getInterfaceNames (&plain, names);
    EXPECT_TRUE (names.isEmpty());

    const auto& descriptors = lube::getInterfaceDescriptors();
    // An assertion that ends the test, since the lines below index into the table.
    ASSERT_EQ (descriptors.size(), 15);
    EXPECT_STREQ (descriptors.getFirst()->getName(), "Composite");
    EXPECT_STREQ (descriptors.getLast()->getName(), "Variable");
    // A null object answers false. The same descriptor answers true for Values, so the false comes
    // from the null and not from the interface.
    EXPECT_FALSE (descriptors[1]->isImplementedBy (nullptr));
    EXPECT_TRUE (descriptors[1]->isImplementedBy (&values));
}

TEST (Object, AnInterfaceHandleOwnsTheWholeObject)
{
    int deletions = 0;
    core::Ref<lube::Configurable> configurable;

    {
        core::Ref<lube::Properties> holder (new object_test::CountedProperties (deletions));
        // The handle points to the interface part but counts on the shared object, so the count
        // rises from 1 to 2.
        configurable = holder->getConfigurable();
        EXPECT_EQ (holder->getReferenceCount(), 2);
    }

    EXPECT_EQ (deletions, 0);
    // The holder went out of scope, taking the count from 2 to 1, and the interface handle alone
    // keeps the object alive.
    EXPECT_EQ (configurable->getReferenceCount(), 1);
    // Deleting through the interface must still run the destructor of the derived class, which is
    // what raises the counter.
    configurable = nullptr;
    EXPECT_EQ (deletions, 1);
}

TEST (Object, NotifyChangedCallsEachListenerOnceWithTheObject)
{
    lube::Properties properties;
    testing::StrictMock<object_test::MockListener> first, second;
    properties.addListener (&first);
    properties.addListener (&second);

    EXPECT_CALL (first, objectChanged (&properties)).Times (1);
    EXPECT_CALL (second, objectChanged (&properties)).Times (1);
    properties.notifyChanged();

    // The single call expected of second is already used up, so another one after its removal
    // would fail the test.
    properties.removeListener (&second);
    // The first expectation is used up too. Google Mock tries the newest expectation first, so
    // this one takes the second call.
    EXPECT_CALL (first, objectChanged (&properties)).Times (1);
    properties.notifyChanged();
}

TEST (Object, ACloneStartsWithoutListenersOrReferences)
{
    core::Ref<lube::Properties> source (new lube::Properties());
    testing::StrictMock<object_test::MockListener> listener;
    source->addListener (&listener);
    source->setProperty ("a", lube::Value (1));

    // clone returns a bare pointer whose count is 0, so a unique_ptr can own it without any
    // handle.
    std::unique_ptr<lube::Properties> clone (source->clone());
    EXPECT_EQ (clone->getReferenceCount(), 0);

    // The strict mock fails the test if the clone reached the source's listener.
    clone->notifyChanged();

    lube::Value copied;
    EXPECT_TRUE (clone->getProperty ("a", copied));
    EXPECT_EQ (copied.getInt32(), 1);
    // The listener is declared after source and so destroyed before it, which is why it is
    // detached first.
    source->removeListener (&listener);
}
