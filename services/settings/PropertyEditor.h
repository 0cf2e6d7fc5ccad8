#pragma once

#include "services/settings/Clonable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

class PropertyValue;

/** Builds the on-screen editor of one kind of setting (a toggle, a slider with its range, a list of
    choices...) bound to a value. Immutable once made; owned by its setting. */
class PropertyEditor : public Clonable<PropertyEditor>
{
public:
    /** Whether this editor can edit a value of that kind. */
    virtual bool accepts (const PropertyValue& value) const = 0;

    /** A new component showing the value and writing every user change into it. The value must
        outlive the component. */
    virtual std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const = 0;

    /** Hosts may give large editors more room. */
    virtual bool isLargeEditor() const { return false; }
    virtual int getPreferredHeight() const { return 0; }
};

} // namespace settings
