#include "maquillage/scripting/ScriptElementObjects.h"

#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/StyleNumbers.h"
#include "maquillage/scripting/ScriptArguments.h"

namespace maquillage
{

namespace script_element_objects
{

using script_arguments::toFlag;
using script_arguments::toInt32;
using script_arguments::toText;
using Style = LayoutComponentStyle;

int limited (int number)
{
    return juce::jlimit (-maxStyleMagnitude, maxStyleMagnitude, number);
}

/** A text in the skin's position syntax, or a number of pixels. */
LayoutPosition positionFrom (const juce::var& value)
{
    LayoutPosition position;

    if (value.isString())
        position = value.toString();
    else
        position.setValue (limited (toInt32 (value)));

    return position;
}

/** A limit: undefined clears it. */
LayoutPosition limitFrom (const juce::var& value)
{
    return value.isUndefined() ? LayoutPosition() : positionFrom (value);
}

LayoutInt integerFrom (const juce::var& value)
{
    LayoutInt integer;
    integer.setValue (value.isString() ? readStyleSize (value.toString()) : limited (toInt32 (value)));
    return integer;
}

LayoutColor colourFrom (const juce::var& value)
{
    LayoutColor colour;
    colour = toText (value);
    return colour;
}

control::ControlValue ownControlValue (const LayoutComponent& c)
{
    return c.getControlValue (control::ControlAddress());
}

void setVisible (LayoutComponent& c, bool visible, bool animate)
{
    if (auto* layout = LayoutManager::getInstanceWithoutCreating())
        layout->setComponentVisibility (&c, visible, animate);
}

/** The number, a coordinate in the component's window, as a coordinate in its parent: where the
    component's edge must go to be there. */
int fromWindow (LayoutComponent& c, int number, bool horizontal)
{
    auto* parent = c.getParentComponent();

    if (parent == nullptr)
        return number;

    const auto point = parent->getLocalPoint (c.getTopLevelComponent(), juce::Point<int> (horizontal ? number : 0, horizontal ? 0 : number));
    return horizontal ? point.x : point.y;
}

void setFromWindow (LayoutComponent& c, const juce::var& value, bool horizontal)
{
    if (value.isString())
        return;

    LayoutPosition position;
    position.setValue (limited (fromWindow (c, toInt32 (value), horizontal)));

    if (horizontal)
        c.setX (position, false);
    else
        c.setY (position, false);
}

struct Property
{
    const char* name;
    juce::var (*get) (LayoutComponent&);
    void (*set) (LayoutComponent&, const juce::var&);
};

using LC = LayoutComponent;
using V = const juce::var&;

// clang-format off
const Property properties[] = {
    { "text",           [] (LC& c) -> juce::var { return c.getText(); },    [] (LC& c, V v) { c.setText (toText (v)); } },
    { "tooltip",        [] (LC& c) -> juce::var { return c.getTooltip(); }, [] (LC& c, V v) { c.setTooltip (toText (v)); } },
    { "visible",        [] (LC& c) -> juce::var { return c.describedStyle.visible.getValue(); }, [] (LC& c, V v) { setVisible (c, toFlag (v), false); } },
    { "animateVisible", [] (LC& c) -> juce::var { return c.describedStyle.visible.getValue(); }, [] (LC& c, V v) { setVisible (c, toFlag (v), true); } },
    { "enabled",        [] (LC& c) -> juce::var { return c.isEnabled(); },  [] (LC& c, V v) { c.setEnabled (toFlag (v)); } },
    { "isOnDesktop",    [] (LC& c) -> juce::var { return c.describedStyle.isOnDesktop.getValue(); }, [] (LC& c, V v) { c.setOnDesktop (toInt32 (v), false); } },
    { "desktopFlags",   [] (LC& c) -> juce::var { return c.describedStyle.desktopFlags.getValue(); }, [] (LC& c, V v) {
        LayoutInt flags;
        flags.setValue (toInt32 (v));
        c.setDesktopFlags (flags);
    } },
    { "active", [] (LC& c) -> juce::var {
        const auto value = ownControlValue (c);
        return value.isLogic() && value.getLogic();
    }, [] (LC& c, V v) { c.setControlValue (control::ControlAddress(), control::ControlValue::logic (toFlag (v))); } },
    { "value", [] (LC& c) -> juce::var {
        const auto value = ownControlValue (c);
        return value.isInteger() ? value.getInteger() : 0;
    }, [] (LC& c, V v) { c.setControlValue (control::ControlAddress(), control::ControlValue::integer (toInt32 (v))); } },

    { "x",                 [] (LC& c) -> juce::var { return c.displayedStyle.x.getValue(); }, [] (LC& c, V v) { c.setX (positionFrom (v), false); } },
    { "animatedX",         [] (LC& c) -> juce::var { return c.displayedStyle.x.getValue(); }, [] (LC& c, V v) { c.setX (positionFrom (v), true); } },
    { "minX",              [] (LC& c) -> juce::var { return c.describedStyle.minX.getValue(); }, [] (LC& c, V v) { c.setMinX (limitFrom (v)); } },
    { "maxX",              [] (LC& c) -> juce::var { return c.describedStyle.maxX.getValue(); }, [] (LC& c, V v) { c.setMaxX (limitFrom (v)); } },
    { "xRelativeToScreen", [] (LC& c) -> juce::var { return c.localPointToGlobal (juce::Point<int>()).x; }, [] (LC& c, V v) { setFromWindow (c, v, true); } },
    { "y",                 [] (LC& c) -> juce::var { return c.displayedStyle.y.getValue(); }, [] (LC& c, V v) { c.setY (positionFrom (v), false); } },
    { "animatedY",         [] (LC& c) -> juce::var { return c.displayedStyle.y.getValue(); }, [] (LC& c, V v) { c.setY (positionFrom (v), true); } },
    { "minY",              [] (LC& c) -> juce::var { return c.describedStyle.minY.getValue(); }, [] (LC& c, V v) { c.setMinY (limitFrom (v)); } },
    { "maxY",              [] (LC& c) -> juce::var { return c.describedStyle.maxY.getValue(); }, [] (LC& c, V v) { c.setMaxY (limitFrom (v)); } },
    { "yRelativeToScreen", [] (LC& c) -> juce::var { return c.localPointToGlobal (juce::Point<int>()).y; }, [] (LC& c, V v) { setFromWindow (c, v, false); } },
    { "width",             [] (LC& c) -> juce::var { return c.displayedStyle.width.getValue(); }, [] (LC& c, V v) { c.setWidth (positionFrom (v), false); } },
    { "animatedWidth",     [] (LC& c) -> juce::var { return c.displayedStyle.width.getValue(); }, [] (LC& c, V v) { c.setWidth (positionFrom (v), true); } },
    { "minWidth",          [] (LC& c) -> juce::var { return c.describedStyle.minWidth.getValue(); }, [] (LC& c, V v) { c.setMinWidth (limitFrom (v)); } },
    { "maxWidth",          [] (LC& c) -> juce::var { return c.describedStyle.maxWidth.getValue(); }, [] (LC& c, V v) { c.setMaxWidth (limitFrom (v)); } },
    { "height",            [] (LC& c) -> juce::var { return c.displayedStyle.height.getValue(); }, [] (LC& c, V v) { c.setHeight (positionFrom (v), false); } },
    { "animatedHeight",    [] (LC& c) -> juce::var { return c.displayedStyle.height.getValue(); }, [] (LC& c, V v) { c.setHeight (positionFrom (v), true); } },
    { "minHeight",         [] (LC& c) -> juce::var { return c.describedStyle.minHeight.getValue(); }, [] (LC& c, V v) { c.setMinHeight (limitFrom (v)); } },
    { "maxHeight",         [] (LC& c) -> juce::var { return c.describedStyle.maxHeight.getValue(); }, [] (LC& c, V v) { c.setMaxHeight (limitFrom (v)); } },

    { "marginTop",    [] (LC& c) -> juce::var { return c.describedStyle.marginTop.getValue(); },    [] (LC& c, V v) { c.setMarginTop (integerFrom (v)); } },
    { "marginBottom", [] (LC& c) -> juce::var { return c.describedStyle.marginBottom.getValue(); }, [] (LC& c, V v) { c.setMarginBottom (integerFrom (v)); } },
    { "marginLeft",   [] (LC& c) -> juce::var { return c.describedStyle.marginLeft.getValue(); },   [] (LC& c, V v) { c.setMarginLeft (integerFrom (v)); } },
    { "marginRight",  [] (LC& c) -> juce::var { return c.describedStyle.marginRight.getValue(); },  [] (LC& c, V v) { c.setMarginRight (integerFrom (v)); } },

    { "viewportX",        [] (LC& c) -> juce::var { return c.getScrollX(); }, [] (LC& c, V v) { c.scrollToX (toInt32 (v), 0, {}); } },
    { "animateViewportX", [] (LC& c) -> juce::var { return c.getScrollX(); }, [] (LC& c, V v) { c.scrollToX (toInt32 (v), 300, {}); } },
    { "viewportY",        [] (LC& c) -> juce::var { return c.getScrollY(); }, [] (LC& c, V v) { c.scrollToY (toInt32 (v), 0, {}); } },
    { "animateViewportY", [] (LC& c) -> juce::var { return c.getScrollY(); }, [] (LC& c, V v) { c.scrollToY (toInt32 (v), 300, {}); } },

    { "paddingTop",    [] (LC& c) -> juce::var { return c.describedStyle.paddingTop.getValue(); },    [] (LC& c, V v) { c.setPaddingTop (integerFrom (v)); } },
    { "paddingBottom", [] (LC& c) -> juce::var { return c.describedStyle.paddingBottom.getValue(); }, [] (LC& c, V v) { c.setPaddingBottom (integerFrom (v)); } },
    { "paddingLeft",   [] (LC& c) -> juce::var { return c.describedStyle.paddingLeft.getValue(); },   [] (LC& c, V v) { c.setPaddingLeft (integerFrom (v)); } },
    { "paddingRight",  [] (LC& c) -> juce::var { return c.describedStyle.paddingRight.getValue(); },  [] (LC& c, V v) { c.setPaddingRight (integerFrom (v)); } },

    { "borderColor",                  [] (LC& c) -> juce::var { return c.describedStyle.borderColor.toString(); },                  [] (LC& c, V v) { c.setBorderColour (colourFrom (v)); } },
    { "borderColorOver",              [] (LC& c) -> juce::var { return c.describedStyle.borderColorOver.toString(); },              [] (LC& c, V v) { c.setBorderColourOver (colourFrom (v)); } },
    { "backgroundColor",              [] (LC& c) -> juce::var { return c.describedStyle.backgroundColor.toString(); },              [] (LC& c, V v) { c.setBackgroundColour (colourFrom (v)); } },
    { "backgroundColorActive",        [] (LC& c) -> juce::var { return c.describedStyle.backgroundColorActive.toString(); },        [] (LC& c, V v) { c.setBackgroundColourActive (colourFrom (v)); } },
    { "backgroundOverlayColor",       [] (LC& c) -> juce::var { return c.describedStyle.backgroundOverlayColor.toString(); },       [] (LC& c, V v) { c.setBackgroundOverlayColour (colourFrom (v)); } },
    { "backgroundOverlayColorActive", [] (LC& c) -> juce::var { return c.describedStyle.backgroundOverlayColorActive.toString(); }, [] (LC& c, V v) { c.setBackgroundOverlayColourActive (colourFrom (v)); } },
    { "backgroundImage", [] (LC& c) -> juce::var { return c.describedStyle.backgroundImage.getValue(); }, [] (LC& c, V v) {
        LayoutString image;
        image.setValue (toText (v));
        c.setBackgroundImage (image);
    } },
    // Write-only, as in the skin XML.
    { "dropHighlightClass", [] (LC&) -> juce::var { return juce::String(); }, [] (LC& c, V v) {
        if (auto* layout = LayoutManager::getInstanceWithoutCreating())
            layout->setDropHighlightClass (&c, toText (v));
    } },
};
// clang-format on

const Property* findProperty (const juce::String& name)
{
    for (auto& p : properties)
        if (name == p.name)
            return &p;

    return nullptr;
}

} // namespace script_element_objects

using namespace script_element_objects;

//==================================================================================================
double ScriptElementObjects::handleFor (const LayoutManager& layout, const juce::String& id)
{
    auto* component = layout.findComponent (id);

    if (component == nullptr)
        return 0;

    // An entry for a component deleted meanwhile may name this address: it is not this component's.
    if (const auto known = handles.find (component); known != handles.end() && find (known->second) == component)
        return known->second;

    forgetDeletedComponents();
    const auto handle = ++lastHandle;
    components[handle] = component;
    handles[component] = handle;
    return handle;
}

void ScriptElementObjects::forgetDeletedComponents()
{
    if (components.size() < forgetAt)
        return;

    for (auto i = components.begin(); i != components.end();)
        i = i->second == nullptr ? components.erase (i) : std::next (i);

    for (auto i = handles.begin(); i != handles.end();)
        i = components.count (i->second) == 0 ? handles.erase (i) : std::next (i);

    forgetAt = juce::jmax ((size_t) 64, components.size() * 2);
}

LayoutComponent* ScriptElementObjects::find (double handle) const
{
    const auto found = components.find (handle);
    return found != components.end() ? found->second.getComponent() : nullptr;
}

juce::var ScriptElementObjects::get (double handle, const juce::String& name) const
{
    auto* component = find (handle);
    auto* property = findProperty (name);
    return component != nullptr && property != nullptr ? property->get (*component) : juce::var::undefined();
}

void ScriptElementObjects::set (double handle, const juce::String& name, const juce::var& value) const
{
    auto* component = find (handle);

    if (auto* property = findProperty (name); component != nullptr && property != nullptr)
        property->set (*component, value);
}

juce::StringArray ScriptElementObjects::getPropertyNames()
{
    juce::StringArray names;

    for (auto& p : properties)
        names.add (p.name);

    return names;
}

juce::String ScriptElementObjects::contextScript()
{
    // The handles live in a map the scripts cannot reach: an object cannot be pointed at another
    // element, and a property read on any other object reads undefined.
    return juce::String (R"((function (global) {
    'use strict';
    const nativeGetComponent = global.getComponent, nativeGetComponents = global.getComponents;
    const getProperty = global.GETTER, setProperty = global.SETTER;
    const getVisible = global.GROUP_GETTER, setVisible = global.GROUP_SETTER;
    delete global.GETTER; delete global.SETTER; delete global.GROUP_GETTER; delete global.GROUP_SETTER;

    const handles = new WeakMap();
    const element = {};
    for (const name of NAMES)
        Object.defineProperty (element, name, {
            get () { return getProperty (handles.get (this), name); },
            set (value) { setProperty (handles.get (this), name, value); }
        });

    const has = (object, key) => Object.prototype.hasOwnProperty.call (object, key);
    const group = {};
    Object.defineProperty (group, 'visible', {
        get () { return has (this, 'ids') ? getVisible (this.ids) : true; },
        set (value) { if (has (this, 'ids')) setVisible (this.ids, value); }
    });

    global.getComponent = function getComponent (id) {
        const handle = nativeGetComponent (id);
        if (handle === undefined) return undefined;
        const made = Object.create (element);
        handles.set (made, handle);
        return made;
    };
    global.getComponents = function getComponents (id) {
        const ids = nativeGetComponents (id);
        if (ids === undefined) return undefined;
        const made = Object.create (group);
        made.ids = ids;
        return made;
    };
}) (globalThis);
)")
        .replace ("GROUP_GETTER", groupGetterFunction)
        .replace ("GROUP_SETTER", groupSetterFunction)
        .replace ("GETTER", getterFunction)
        .replace ("SETTER", setterFunction)
        .replace ("NAMES", juce::JSON::toString (juce::var (getPropertyNames()), true));
}

} // namespace maquillage
