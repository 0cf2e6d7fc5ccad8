#pragma once

#include "base/core/Notifier.h"
#include "mapping/options/ParameterEditorListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapping
{

/** The widget of one value of a preset option, read and written as text. Message thread. */
class ParameterEditor : public juce::Component
{
public:
    virtual juce::String getValueText() const = 0;
    virtual void setValueText (const juce::String& text) = 0;

    void addListener (ParameterEditorListener* listener)    { listeners.addListener (listener); }
    void removeListener (ParameterEditorListener* listener) { listeners.removeListener (listener); }

protected:
    /** Tells every listener, in the order they were added. */
    void notifyChanged();

private:
    core::Notifier<ParameterEditor, ParameterEditorListener> listeners;
};

} // namespace mapping
