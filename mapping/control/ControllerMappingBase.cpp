/*
 * Keeps a mapping's two sets and the attached controller's document in step. Attaching fills the
 * sets from the document. A change of the input set arrives in mappingsChanged, which queues a
 * single write of both sets back to the document. Where the mapping fills, empties or resolves the
 * input set itself, it stops listening meanwhile, so that its own work does not count as an edit.
 * Keeping changes of a built-in controller, or starting without one, ends in listAndAttach, which
 * attaches a newly created controller.
 */
#include "mapping/control/ControllerMappingBase.h"

#include "mapping/control/ControllerFactory.h"

namespace control
{

// The input set must not be null, since it is listened to at once; the output set is tested before
// each use.
ControllerMappingBase::ControllerMappingBase (core::Ref<EventMappingSet> inputSet, core::Ref<OutputMappingSet> outputSet)
    : input (std::move (inputSet)), output (std::move (outputSet))
{
    input->addListener (this);
}

ControllerMappingBase::~ControllerMappingBase()
{
    // A change not written back yet would be lost with the sets.
    if (isUpdatePending())
        writeBackNow();

    input->removeListener (this);
}

void ControllerMappingBase::setController (core::Ref<Controller> newController)
{
    // Attaching the same controller again neither reads its document nor tells the listeners,
    // which also ends the round when a listener passes the controller back.
    if (newController == controller)
        return;

    controller = std::move (newController);
    auto* document = controller != nullptr ? &controller->getDocument() : nullptr;

    if (document != nullptr && document->getKind() == getKind())
    {
        // Reading is no change: the set is not listened to meanwhile, so nothing is written back.
        if (const auto* inputMappings = document->getInputMappings())
        {
            input->removeListener (this);
            input->readXml (*inputMappings);
            input->addListener (this);
        }

        if (output != nullptr)
        {
            if (const auto* outputMappings = document->getOutputMappings())
            {
                output->readXml (*outputMappings);
                // Played only after the set was read, so that the event meets the new mappings.
                output->playDeviceEvent ("Startup");
            }

            input->setOutputMappingSet (output.get());
        }
    }
    else
    {
        input->removeListener (this);
        input->clear();
        input->addListener (this);

        if (output != nullptr)
        {
            // Must come before clear(), while the set still holds its mappings.
            output->playDeviceEvent ("Shutdown");
            output->clear();
        }
    }

    cancelPendingUpdate();
    notifyControllerChanged();
}

void ControllerMappingBase::notifyControllerChanged()
{
    controllerAttached();
    Changed changed (controller);
    listeners.notify (this, changed);
}

void ControllerMappingBase::resolvePendingMappings()
{
    if (controller == nullptr)
        return;

    // The entries resolved here came from the document, so resolving them must not cause a write
    // back.
    input->removeListener (this);
    input->resolvePending();
    input->addListener (this);

    if (output != nullptr)
        output->resolvePending();
}

juce::Array<juce::KeyPress> ControllerMappingBase::getKeyPressesFor (const ControlAddress&) const
{
    return {};
}

void ControllerMappingBase::mappingsChanged (EventMappingSet*)
{
    // Changes made before the message loop runs again are merged: ten in a row lead to one
    // writeBackNow.
    triggerAsyncUpdate();
}

void ControllerMappingBase::writeBackNow()
{
    // A direct call already does the work of a queued update, which would otherwise write the same
    // again.
    cancelPendingUpdate();

    if (controller == nullptr)
        return;

    auto& document = controller->getDocument();
    juce::XmlElement inputMappings ("input-mappings");
    input->writeXml (inputMappings);
    document.setInputMappings (inputMappings, true);

    if (output != nullptr)
    {
        output->setInputMappingTable (input->getMappingTable());
        juce::XmlElement outputMappings ("output-mappings");
        output->writeXml (outputMappings);
        document.setOutputMappings (outputMappings, true);
    }
}

void ControllerMappingBase::keepChanges()
{
    if (controller == nullptr || ! controller->isBuiltin())
        return;

    // The copy below is made from the document, so edits still waiting in the sets have to reach
    // it first.
    writeBackNow();
    auto* factory = ControllerFactory::getInstance();
    auto copy = factory->createController (getKind(), controller->getDocument().getInfo(), &controller->getDocument().getMappings());

    if (copy != nullptr)
        listAndAttach (copy);
}

void ControllerMappingBase::makeEditable()
{
    if (controller != nullptr)
    {
        keepChanges();
        return;
    }

    ControllerInfo info;
    info.setDefaults();

    if (auto created = ControllerFactory::getInstance()->createController (getKind(), info, nullptr))
        listAndAttach (created);
}

void ControllerMappingBase::listAndAttach (const core::Ref<Controller>& newController)
{
    // Listed before it is attached, so that a listener of the mapping can already find the
    // controller in the list.
    if (controllerList != nullptr)
        controllerList->add (newController, false, true, false);

    setController (newController);
}

} // namespace control
