#pragma once

#include "mapping/control/ControllerListBase.h"

#include <functional>
#include <map>

namespace control
{

/** Keeps the controller folders by kind ("Controllers"/"Keyboard", "Controllers"/"Midi" of the
    application-data folder) and makes every controller. Message thread, but for the creation. */
class ControllerFactory : public juce::DeletedAtShutdown
{
public:
    ~ControllerFactory() override;

    /** Makes both folders; records them only when both exist. */
    void initialise (const juce::File& baseFolder);
    /** A file that does not exist for a kind without folder. */
    juce::File getFolder (int kind) const;
    juce::File getMappingFile (int kind, std::int32_t id) const;
    static std::int32_t makeRandomId();

    core::Ref<Controller> createBuiltinController (const char* text, size_t length) const;
    core::Ref<Controller> createCustomController (const juce::File& file, int kind, bool kindOnly) const;
    /** A custom controller with a random id whose mapping file does not exist yet: a new controller
        never takes over the file of another. */
    core::Ref<Controller> newController (int kind) const;
    /** A new controller with the information and, when given, a copy of the mappings; saved at once. */
    core::Ref<Controller> createController (int kind, const ControllerInfo& info, const juce::XmlElement* mappings) const;
    /** Adds the controllers of the kind's folder that load fully; others are skipped silently. */
    void loadControllers (int kind, ControllerListBase& list) const;
    /** Deletes a custom controller's file and detaches its document; false otherwise. */
    bool deleteControllerFile (Controller& controller) const;

    /** Where new ids come from: makeRandomId unless replaced (tests give their own numbers). */
    std::function<std::int32_t()> randomIds = &ControllerFactory::makeRandomId;

    JUCE_DECLARE_SINGLETON (ControllerFactory, false)

private:
    std::map<int, juce::File> folders;
};

} // namespace control
