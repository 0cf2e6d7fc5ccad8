/*
 * Builds the keyboard mapping in the order its parts need. The factory gets the data folder before
 * the list's constructor loads the user's controllers through it, and the built-in ones are added
 * behind them. The mapping receives its list and controller before the control centre gets it.
 */
#include "mapping/control/KeyboardControllerSetup.h"

#include "control/ControlCenter.h"
#include "mapping/control/BuiltInControllers.h"
#include "mapping/control/ControllerFactory.h"
#include "mapping/control/KeyboardControllerList.h"

namespace control
{

core::Ref<KeyboardControllerMapping> installKeyboardControllerMapping (ControlCenter& centre, const juce::File& dataFolder,
                                                                       std::int32_t controllerId)
{
    auto& factory = *ControllerFactory::getInstance();
    factory.initialise (dataFolder);
    // Deleted at shutdown, after the control centre has let its mappings go.
    auto* list = new KeyboardControllerList();

    for (const auto& model : getBuiltInKeyboardControllerNames())
        if (const auto* text = findBuiltInController (model))
            list->add (factory.createBuiltinController (reinterpret_cast<const char*> (text->bytes), (size_t) text->size), false, true, false);

    core::Ref<KeyboardControllerMapping> mapping (new KeyboardControllerMapping (centre));
    mapping->setControllerList (list);
    auto controller = list->findById (controllerId);

    // Runs only when the id matched nothing. The first controller of this model wins, which can be
    // one of the user's, and if there is none the controller stays null.
    for (int i = 0; controller == nullptr && i < list->size (false); ++i)
        if (list->getController (i)->getDocument().getInfo().getProperty (ControllerInfo::model) == "PC QWERTY")
            controller = list->getController (i);

    mapping->setController (controller);
    centre.addControllerMapping (mapping);
    return mapping;
}

} // namespace control
