#include "program/marlowfen/ControllerServices.h"

#include "engine/tempo/osc/Osc.h"
#include "midi/controllers/MidiControllerList.h"
#include "midi/device/MidiDeviceLayer.h"
#include "midi/input/MidiInputs.h"
#include "midi/setup/MidiSetup.h"
#include "program/marlowfen/RemoteControlSettingsProvider.h"
#include "program/marlowfen/StoredMidiMappings.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

ControllerServices::ControllerServices (settings::SettingsManager& settings, control::ControlCenter& centre,
                                        control::AliasTranslator* aliases, std::unique_ptr<midi::MidiDeviceLayer> deviceLayer)
    : settingsManager (settings),
      devices (std::move (deviceLayer)),
      inputs (std::make_unique<midi::MidiInputs> (*devices)),
      setup (std::make_unique<midi::MidiSetup> (*inputs, centre))
{
    // The controllers a device may use, the built-in ones and the user's, before the stored
    // mappings look theirs up.
    midi::createMidiControllerList (midi::getBuiltInMidiControllers(), true);
    storedMappings = std::make_unique<StoredMidiMappings> (settingsManager, *setup);

    // The set-up hears of every input from now on: devices found by the first scan get mappings.
    inputs->setAutoOpen (true);

    // The server exists with its translator before its listener and before it may start.
    osc::Server::setAliasTranslator (aliases);
    oscListener = std::make_unique<marlowfen_engine::Osc>();
    osc::Server::getInstance()->addListener (this);
    applyRemoteControlSettings();
    settingsManager.addListener (this);
}

ControllerServices::~ControllerServices()
{
    settingsManager.removeListener (this);
    // Nothing is stored while the set-up lets its mappings go: the slots keep this run's last state.
    storedMappings.reset();
    // The set-up plays the devices' "Shutdown" and lets go of its mappings while the inputs exist.
    setup.reset();
    inputs.reset();
    devices.reset();
    midi::deleteMidiControllerList();
    if (auto* server = osc::Server::getInstanceWithoutCreating())
        server->removeListener (this);

    oscListener.reset();
    osc::Server::deleteInstance();
}

void ControllerServices::settingChanged (settings::SettingsManager*, int id)
{
    if (id >= RemoteControlSettingsProvider::firstId && id <= RemoteControlSettingsProvider::lastId)
        applyRemoteControlSettings();
}

void ControllerServices::applyRemoteControlSettings()
{
    auto& server = *osc::Server::getInstance();
    const auto wanted = RemoteControlSettingsProvider::read (settingsManager);
    const auto current = server.getSettings();

    // The allow-list is read at every offer: connected remote apps stay.
    if (server.isStarted() == wanted.enabled && wanted.enabled == current.enabled && wanted.bindAddress == current.bindAddress
        && wanted.udpPort == current.udpPort && wanted.tcpPort == current.tcpPort)
    {
        server.setSettings (wanted);
        return;
    }

    // Transports take new settings at a start.
    server.stop();
    server.setSettings (wanted);
    server.start();
}

void ControllerServices::allowedSendersChanged (const juce::StringArray& allowedSenders)
{
    settingsManager.setValue (RemoteControlSettingsProvider::allowedSenders,
                              settings::PropertyValue (allowedSenders.joinIntoString (",")), true);
}

} // namespace marlowfen_program
