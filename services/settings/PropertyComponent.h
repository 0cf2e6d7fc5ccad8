#pragma once

#include "services/settings/PropertyValue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** Base of the components that edit a setting's value: listens to the value, shows it again when it
    changes elsewhere (without writing it back), and enables its widget with the value's flag.
    Message thread only; the value outlives the component. */
class PropertyComponent : public PropertyValueListener
{
public:
    /** The widget is the child that the value's enabled flag switches; it may be constructed later. */
    PropertyComponent (PropertyValue& value, juce::Component& widget);
    ~PropertyComponent() override;

    PropertyValue& getPropertyValue() noexcept { return value; }

protected:
    /** Puts the value into the widget. */
    virtual void refreshFromValue() = 0;

    /** The widget follows the value's enabled flag from now on. */
    void takeEnabledFlag() { widget.setEnabled (value.isEnabled()); }

    void propertyValueChanged (PropertyValue&, int) override { refreshFromValue(); }
    void propertyValueEnabledChanged (PropertyValue&) override { takeEnabledFlag(); }

    PropertyValue& value;

private:
    juce::Component& widget;

    JUCE_DECLARE_NON_COPYABLE (PropertyComponent)
};

} // namespace settings
