#pragma once

#include "base/core/Ref.h"
#include "lube/model/Value.h"
#include "lube/model/ValueListener.h"

namespace lube
{

/** What value editors and viewers share: the value they are attached to (their subject), which they
    hold and listen to while they accept it. Message thread only, as the subject's changes reach it
    directly. */
class ValueAttachment : public ValueListener
{
public:
    ValueAttachment() = default;
    ValueAttachment (const ValueAttachment&) = delete;
    ValueAttachment& operator= (const ValueAttachment&) = delete;

    /** Stops listening to the subject and releases it; subjectDetached is not called. */
    ~ValueAttachment() override;

    /** Detaches from the current subject, then attaches to the value when it is accepted.
        Returns whether the value is now the subject. */
    virtual bool setSubject (core::Ref<Value> value);

    void clearSubject() { setSubject (nullptr); }

    const core::Ref<Value>& getSubject() const noexcept { return subject; }

    /** Attaches again, so a subject whose new type is not accepted is dropped. */
    void valueTypeChanged (Value* value) override;

protected:
    virtual bool accepts (const Value& value) = 0;
    virtual void subjectAttached() {}
    virtual void subjectDetached() {}

private:
    core::Ref<Value> subject;

    JUCE_LEAK_DETECTOR (ValueAttachment)
};

} // namespace lube
