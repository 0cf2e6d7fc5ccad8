#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

namespace mapping
{

/** The editor of one option of a mapping preset: it gives its current values as texts by key (the
    port names of the graph object the option belongs to) and takes them back the same way. Keys it
    does not know, and texts it cannot read, leave its own values alone. Message thread. */
class MappingOptionEditor : public juce::Component
{
public:
    using Values = std::map<juce::String, juce::String>;

    virtual Values getValues() const = 0;
    /** Sets the editor without calling onValuesChanged. */
    virtual void setValues (const Values& values) = 0;

    /** Called when the user changes a value. */
    std::function<void()> onValuesChanged;

protected:
    void valuesChanged()
    {
        if (onValuesChanged != nullptr)
            onValuesChanged();
    }
};

} // namespace mapping
