#pragma once

#include "mapping/control/ControllerListBoxModel.h"

namespace control
{

/** The list box of a controller list: it follows the list's changes and broadcasts a change when
    the user selects another controller. Message thread. */
class ControllerListBox : public juce::ListBox, public juce::ChangeBroadcaster, private ControllerListBaseListener
{
public:
    explicit ControllerListBox (ControllerListBoxModel& model);
    ~ControllerListBox() override;

    /** Selects the controller's row without broadcasting; none for a controller not listed. */
    void selectController (const Controller* controller);
    core::Ref<Controller> getSelectedController() const;

private:
    ControllerListBoxModel& rows;
    bool selectingQuietly = false;

    void listChanged (ControllerListBase*) override;
};

} // namespace control
