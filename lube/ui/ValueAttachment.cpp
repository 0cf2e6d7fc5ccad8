/*
 * Holds and listens to one value at a time, and lets go of the old one completely before the new
 * one is tested.
 */
#include "lube/ui/ValueAttachment.h"

namespace lube
{

ValueAttachment::~ValueAttachment()
{
    if (subject != nullptr)
        subject->removeListener (this);
}

bool ValueAttachment::setSubject (core::Ref<Value> value)
{
    if (subject != nullptr)
    {
        subject->removeListener (this);
        // Cleared before the hook runs, so getSubject() is already null inside subjectDetached.
        subject = nullptr;
        subjectDetached();
    }

    if (value == nullptr || ! accepts (*value))
        return false;

    subject = std::move (value);
    subject->addListener (this);
    subjectAttached();
    return true;
}

void ValueAttachment::valueTypeChanged (Value*)
{
    // The by-value parameter holds its own reference, which keeps the value alive while setSubject
    // clears the member.
    setSubject (subject);
}

} // namespace lube
