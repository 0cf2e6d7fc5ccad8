#pragma once

#include "control/ControlAddress.h"
#include "control/ControlValue.h"
#include "maquillage/scripting/DataSourceListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class GuiActionManager;
class LayoutComponentStyle;
class SkinSource;

/** The widget's side of the skin engine: every skin widget derives from a juce::Component class
    and from this. The engine finds it with a dynamic cast; a widget that is not one is hosted all
    the same and gets none of these calls. Message thread only. */
class ComponentAdditionalBehaviour : public DataSourceListener
{
public:
    /** The element tag that makes this widget. */
    virtual juce::String getTagName() const = 0;

    /** The element's resolved style changed. */
    virtual void applyStyle (const LayoutComponentStyle&, SkinSource*, bool /*animate*/) {}

    /** Called once, before the widget's layout component exists; element is null for the body. */
    virtual void initialise (const LayoutComponentStyle&, const juce::String& /*text*/, SkinSource*,
                             GuiActionManager*, const juce::XmlElement* /*element*/)
    {
    }

    virtual bool interceptsMouseClicks() const { return false; }
    virtual bool needsNativeProxy() const { return false; }
    virtual void* getNativeWindowHandle() const { return nullptr; }
    virtual void addNativeHandle (juce::pointer_sized_int) {}
    virtual void removeNativeHandle (juce::pointer_sized_int) {}

    virtual juce::String getText() const { return {}; }
    virtual void setText (const juce::String&) {}

    /** The colour setters take the colour's text form, eight hex digits AARRGGBB. */
    virtual void setBackgroundColour (juce::String) {}
    virtual void setBackgroundColourActive (juce::String) {}
    virtual void setBackgroundOverlayColour (juce::String) {}
    virtual void setBackgroundOverlayColourActive (juce::String) {}
    virtual void setBorderColour (juce::String) {}
    virtual void setBorderColourOver (juce::String) {}

    /** True when a text of the widget changed. */
    virtual bool applyTemplateArguments (const juce::StringPairArray&) { return false; }
    virtual bool hasTemplatePlaceholders() const { return false; }
    virtual void getTemplateKeys (juce::StringArray&) const {}
    bool applyTemplateArgument (const juce::String& key, const juce::String& value);

    virtual void addedToLayout() {}
    virtual void laidOut() {}

    virtual void setControlValue (const control::ControlAddress&, const control::ControlValue&) {}
    virtual control::ControlValue getControlValue (const control::ControlAddress&) const { return {}; }

    /** A named command from a script. */
    virtual void invokeMethod (const juce::String& /*method*/, const juce::String& /*argument*/) {}

    /** The behaviour of a component, or null. */
    static ComponentAdditionalBehaviour* of (juce::Component* component)
    {
        return dynamic_cast<ComponentAdditionalBehaviour*> (component);
    }
};

} // namespace maquillage
