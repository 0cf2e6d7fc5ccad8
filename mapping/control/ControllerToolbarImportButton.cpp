/*
 * Turns a chosen file into a new controller of the list. The file is read into a temporary
 * document, whose information and mappings the factory uses to create the controller. Failures of
 * either step are shown to the user, and the list is touched only after both succeeded.
 */
#include "mapping/control/ControllerToolbarImportButton.h"

#include "mapping/control/ControllerFactory.h"
#include "mapping/control/XmlControllerDocument.h"

namespace control
{

ControllerToolbarImportButton::ControllerToolbarImportButton (ControllerToolbar& owner)
    : ControllerToolbarButton ("->[]", owner, juce::translate ("Import Controller Mappings"))
{
}

void ControllerToolbarImportButton::perform (core::Ref<Controller>, ControllerListBase& list)
{
    const auto file = dialogs.chooseFileToOpen ("Import Mapping");

    // An empty file means that the dialog was cancelled.
    if (file != juce::File())
        importFile (file, list);
}

// The new controller is only listed: the mapping keeps the one it has.
core::Ref<Controller> ControllerToolbarImportButton::importFile (const juce::File& file, ControllerListBase& list)
{
    if (mapping == nullptr)
        return {};

    // The file must be of the mapping's kind, also while the list is empty.
    XmlControllerDocument read (mapping->getKind());
    const auto loaded = read.loadDocument (file);

    if (loaded.failed())
    {
        dialogs.showFailure (juce::translate ("Import Mapping"), juce::translate ("Failed to open ") + "\"" + file.getFileName() + "\"\n\n"
                                                                     + juce::translate (loaded.getErrorMessage()));
        return {};
    }

    // Only the information and the mappings are handed on, so the new controller is not tied to
    // the chosen file.
    auto controller = ControllerFactory::getInstance()->createController (mapping->getKind(), read.getInfo(), &read.getMappings());

    if (controller == nullptr)
    {
        dialogs.showFailure (juce::translate ("Import Mapping"), juce::translate ("The controller could not be saved."));
        return {};
    }

    list.add (controller, false, true, false);
    return controller;
}

} // namespace control
