#include "mapping/control/ControllerToolbarExportButton.h"

#include "mapping/control/ControllerFactory.h"

namespace control
{

ControllerToolbarExportButton::ControllerToolbarExportButton (ControllerToolbar& owner)
    : ControllerToolbarButton ("[]->", owner, juce::translate ("Export Controller Mappings"))
{
}

void ControllerToolbarExportButton::perform (core::Ref<Controller> controller, ControllerListBase& list)
{
    if (controller == nullptr)
        return;

    auto title = controller->getDocument().getDocumentTitle();
    const auto name = juce::File::createLegalFileName (title.isNotEmpty() ? title : juce::String ("unnamed"));
    const auto file = dialogs.chooseFileToSave ("Export Mapping", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                                     .getChildFile (name + ".mappings"));

    if (file != juce::File())
        exportTo (*controller, list, file);
}

bool ControllerToolbarExportButton::exportTo (Controller& controller, ControllerListBase& list, const juce::File& file)
{
    auto& document = controller.getDocument();
    const auto ownId = document.getId();

    // Written straight to the chosen file: a save-as would leave the document bound to the copy,
    // and its later saves would go there instead of to the controller's own file.
    document.setId (list.makeUniqueId (ControllerFactory::getInstance()->randomIds()));
    const auto written = document.saveDocument (file);
    document.setId (ownId);

    if (written.failed())
        dialogs.showFailure (juce::translate ("Export Mapping"), juce::translate (written.getErrorMessage()));

    return written.wasOk();
}

} // namespace control
