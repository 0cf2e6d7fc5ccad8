#pragma once

#include "base/core/Notifier.h"
#include "mapping/mapped/PopupWindowListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mapped
{

/** A small floating window that shows one chip; it owns its content and deletes itself when the
    user closes it, after telling its listeners. Message thread. */
class PopupWindow : public juce::DocumentWindow
{
public:
    PopupWindow (const juce::String& title, juce::Component* content);

    void addListener (PopupWindowListener* listener)    { listeners.addListener (listener); }
    void removeListener (PopupWindowListener* listener) { listeners.removeListener (listener); }

    void closeButtonPressed() override;

private:
    using Closed = core::NullaryNotification<PopupWindow, PopupWindowListener, &PopupWindowListener::popupWindowClosed>;
    core::Notifier<PopupWindow, PopupWindowListener> listeners;
};

} // namespace mapped
