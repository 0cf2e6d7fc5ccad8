#pragma once

#include "mapping/control/ControllerListBoxModel.h"

namespace control
{

/** The list box of a controller list: it follows the list's changes and broadcasts a change when
    the user selects another controller. Message thread. */
class ControllerListBox : public juce::ListBox,
                          public juce::ChangeBroadcaster,
                          private juce::ChangeListener,
                          private ControllerListBaseListener
{
public:
    ControllerListBox (ControllerListBase& list, ControllerListBoxModel& model);
    ~ControllerListBox() override;

    /** Selects the controller's row without broadcasting, scrolled into view; none for a controller
        not shown. */
    void selectController (const Controller* controller);
    /** The controller of the selected row, or none. */
    core::Ref<Controller> getSelectedController() const;
    /** Shows the controllers that match the text, with the given one selected when it is among
        them, and none otherwise; without broadcasting. */
    void showMatching (const juce::String& text, const Controller* selected);

private:
    ControllerListBase& controllers;
    ControllerListBoxModel& rows;
    bool selectingQuietly = false;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void listChanged (ControllerListBase*) override;
};

} // namespace control
