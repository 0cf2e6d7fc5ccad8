/*
 * Maps a controller kind to its folder and an id to a file inside it, and builds the controllers
 * kept there. initialise has to come first: until it has recorded the folders, getFolder gives the
 * null file, newController returns null and loadControllers adds nothing. A new controller passes
 * from newController, which finds an unused file name, to createController, which fills its
 * document and writes it.
 */
#include "mapping/control/ControllerFactory.h"

#include "mapping/control/BuiltinController.h"
#include "mapping/control/CustomController.h"

namespace control
{

JUCE_IMPLEMENT_SINGLETON (ControllerFactory)

ControllerFactory::~ControllerFactory()
{
    // JUCE may delete this object at shutdown; without this the singleton pointer would go on
    // pointing to it.
    clearSingletonInstance();
}

void ControllerFactory::initialise (const juce::File& baseFolder)
{
    const auto controllers = baseFolder.getChildFile ("Controllers");
    const auto keyboard = controllers.getChildFile ("Keyboard"), midi = controllers.getChildFile ("Midi");

    if (keyboard.createDirectory().wasOk() && midi.createDirectory().wasOk())
    {
        folders[XmlControllerDocument::keyboardKind] = keyboard;
        folders[XmlControllerDocument::midiKind] = midi;
    }
}

juce::File ControllerFactory::getFolder (int kind) const
{
    const auto found = folders.find (kind);
    return found != folders.end() ? found->second : juce::File();
}

juce::File ControllerFactory::getMappingFile (int kind, std::int32_t id) const
{
    // Ids are signed, so id -5 gives the name "-5.mappings".
    const auto folder = getFolder (kind);
    return folder == juce::File() ? juce::File() : folder.getChildFile (juce::String (id) + ".mappings");
}

std::int32_t ControllerFactory::makeRandomId()
{
    // Seeded once, at the first call; later calls continue the same sequence over the whole 32-bit
    // range, negative numbers included.
    static juce::Random random (juce::Time::currentTimeMillis());
    return random.nextInt();
}

core::Ref<Controller> ControllerFactory::createBuiltinController (const char* text, size_t length) const
{
    return core::Ref<Controller> (new BuiltinController (text, length));
}

core::Ref<Controller> ControllerFactory::createCustomController (const juce::File& file, int kind, bool kindOnly) const
{
    return core::Ref<Controller> (new CustomController (file, kind, kindOnly));
}

core::Ref<Controller> ControllerFactory::newController (int kind) const
{
    // Without its folder a new controller could never be saved.
    if (! getFolder (kind).isDirectory())
        return {};

    auto id = randomIds();

    // The limit ends the search when randomIds keeps giving taken numbers; the check below then
    // returns null.
    for (int attempts = 0; attempts < 1000 && getMappingFile (kind, id).exists(); ++attempts)
        id = randomIds();

    const auto file = getMappingFile (kind, id);

    if (file.exists())
        return {};

    auto controller = createCustomController (file, kind, false);
    controller->getDocument().setId (id);
    return controller;
}

core::Ref<Controller> ControllerFactory::createController (int kind, const ControllerInfo& info, const juce::XmlElement* mappings) const
{
    auto controller = newController (kind);

    if (controller == nullptr)
        return {};

    auto& document = controller->getDocument();
    document.setInfo (info);

    if (mappings != nullptr)
        document.setMappings (*mappings);

    // setMappings tells no change, so the flag is set by hand. The two false arguments keep the
    // save from asking for a file or showing a message on failure.
    document.setChangedFlag (true);
    document.save (false, false);
    return controller;
}

void ControllerFactory::loadControllers (int kind, ControllerListBase& list) const
{
    const auto folder = getFolder (kind);

    if (! folder.isDirectory())
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.mappings;*.mappings.xml", juce::File::findFiles))
    {
        auto controller = createCustomController (entry.getFile(), XmlControllerDocument::unknownKind, true);

        // The order matters: loadFully runs only on a file whose kind already matched.
        if (controller->getDocument().getKind() == kind && controller->getDocument().loadFully())
            list.add (controller, false, true, false);
    }
}

bool ControllerFactory::deleteControllerFile (Controller& controller) const
{
    if (controller.isBuiltin() || ! controller.getDocument().getFile().deleteFile())
        return false;

    // setFile marks the document as changed, so the flag is cleared after it; isSavePending is
    // then false. A failed deletion returns earlier and leaves the document attached.
    controller.getDocument().setFile (juce::File());
    controller.getDocument().setChangedFlag (false);
    return true;
}

} // namespace control
