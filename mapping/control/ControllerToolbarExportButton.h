#pragma once

#include "mapping/control/ControllerToolbarButton.h"
#include "mapping/control/ControllerFileDialogs.h"

namespace control
{

/** "[]->": writes a copy of the controller's mapping file where the user chooses, under an identifier
    no controller of the list has (so importing it again makes a separate controller). The
    controller's own document keeps its file and identifier. */
class ControllerToolbarExportButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarExportButton (ControllerToolbar& owner);

    bool exportTo (Controller& controller, ControllerListBase& list, const juce::File& file);

    ControllerFileDialogs dialogs;

protected:
    void perform (core::Ref<Controller> controller, ControllerListBase& list) override;
    void update (const core::Ref<Controller>&, bool present, bool) override { setEnabled (present); }
};

} // namespace control
