#pragma once

#include "mapping/control/ControllerToolbarButton.h"
#include "mapping/control/ControllerFileDialogs.h"

namespace control
{

/** "->[]": a mapping file chosen by the user becomes a new controller of the list, of the edited
    mapping's kind, saved in the user's controller folder under an identifier of its own. A file that
    does not read (or holds another kind) is reported and adds nothing. */
class ControllerToolbarImportButton : public ControllerToolbarButton
{
public:
    explicit ControllerToolbarImportButton (ControllerToolbar& owner);

    /** The new controller, or null when nothing was imported. */
    core::Ref<Controller> importFile (const juce::File& file, ControllerListBase& list);

    ControllerFileDialogs dialogs;

protected:
    void perform (core::Ref<Controller> controller, ControllerListBase& list) override;
    void update (const core::Ref<Controller>&, bool, bool) override { setEnabled (true); }
};

} // namespace control
