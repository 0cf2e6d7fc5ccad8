#pragma once

#include "base/core/Owned.h"
#include "lube/ui/PresentableValueViewer.h"
#include "lube/ui/PrettyPrintableValueViewer.h"
#include "lube/ui/SerializableValueViewer.h"

namespace lube
{

/** Shows any value by the first of its type's capabilities that fits: presentation, display text,
    text form. It holds one viewer of each kind and shows the one that takes the value; that viewer
    follows the value. Clicks go through to what the viewers hold. Message thread only. */
class AnyValueViewer : public CustomValueViewer<juce::Component>
{
public:
    AnyValueViewer();
    ~AnyValueViewer() override;

    /** Shows the value in the first inner viewer that takes it; false, showing nothing, when none
        does or the handle is null. */
    bool setSubject (core::Ref<Value> value) override;

    /** Chooses again for the value. */
    void valueChanged (Value* value) override;

    void resized() override;

    /** The inner viewer shown now, or null. */
    ValueViewer* getCurrentViewer() const noexcept { return current; }

private:
    struct Viewers
    {
        PresentableValueViewer presentable;
        PrettyPrintableValueViewer prettyPrintable;
        SerializableValueViewer serializable;
    };

    core::Owned<Viewers> viewers;
    ValueViewer* current = nullptr;

    JUCE_LEAK_DETECTOR (AnyValueViewer)
};

} // namespace lube
