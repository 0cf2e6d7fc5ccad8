#pragma once

#include "base/core/Notifier.h"
#include "lube/ui/Surface.h"
#include "lube/ui/ValueAttachment.h"
#include "lube/ui/ValueEditorListener.h"

namespace lube
{

/** The listener list of a value editor. */
using ValueEditorBroadcaster = core::Notifier<ValueEditor, ValueEditorListener>;

/** A component that edits one value in place: it shows its subject, writes the user's edits back
    into it, and tells its listeners when an edit ends. Types make the editors that suit them
    (Type::createEditor). Message thread only. */
class ValueEditor : public ValueAttachment,
                    private ValueEditorBroadcaster,
                    public virtual Surface
{
public:
    /** Whether the editor can edit the value; false by default. */
    virtual bool canEdit (const Value& value);

    /** Takes the keyboard focus where the editor has a field for it; nothing by default. */
    virtual void grabEditorFocus() {}

    /** Tells the listeners that an edit ended; nothing without a subject. */
    void notifyEditingFinished();

    void addEditorListener (ValueEditorListener* listener)    { ValueEditorBroadcaster::addListener (listener); }
    void removeEditorListener (ValueEditorListener* listener) { ValueEditorBroadcaster::removeListener (listener); }

protected:
    bool accepts (const Value& value) final { return canEdit (value); }

private:
    JUCE_LEAK_DETECTOR (ValueEditor)
};

} // namespace lube
