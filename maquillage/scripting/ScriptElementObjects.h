#pragma once

#include "maquillage/layout/LayoutComponent.h"

#include <unordered_map>

namespace maquillage
{

class LayoutManager;

/** The native half of the element objects that getComponent gives skin scripts. Scripts hold
    handles, numbers naming entries of a table of weak pointers: an element deleted meanwhile is
    gone (its properties read undefined and take no values), never a dangling pointer. The
    JavaScript half (contextScript) makes objects whose properties call get and set with their
    handle. Message thread only. */
class ScriptElementObjects
{
public:
    /** The handle of the first component with the id, the same for as long as it lives; 0 when
        there is none. */
    double handleFor (const LayoutManager& layout, const juce::String& id);

    /** The named property of the handle's component; undefined when the component is gone or
        the name is no property. */
    juce::var get (double handle, const juce::String& property) const;

    /** Changes the handle's component; nothing when it is gone or the name is no property. */
    void set (double handle, const juce::String& property, const juce::var& value) const;

    /** The element objects' properties, in order. */
    static juce::StringArray getPropertyNames();

    /** Script run with each new context: defines getComponent and getComponents over the global
        functions of the same names and the accessor functions named here, which it then removes
        from the global object. */
    static juce::String contextScript();

    static constexpr const char* getterFunction = "_elementProperty";
    static constexpr const char* setterFunction = "_setElementProperty";
    static constexpr const char* groupGetterFunction = "_elementsVisible";
    static constexpr const char* groupSetterFunction = "_setElementsVisible";

private:
    LayoutComponent* find (double handle) const;
    void forgetDeletedComponents();

    std::unordered_map<double, juce::Component::SafePointer<LayoutComponent>> components;
    std::unordered_map<const LayoutComponent*, double> handles;
    double lastHandle = 0;
    size_t forgetAt = 64;
};

} // namespace maquillage
