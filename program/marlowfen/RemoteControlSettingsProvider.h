#pragma once

#include "engine/tempo/osc/Server.h"
#include "services/settings/SettingsProvider.h"

namespace marlowfen_program
{

/** Describes the hidden settings of the OSC remote-control service, ids firstId to lastId: whether
    it runs, the local address and ports it binds to, and the remote apps allowed to drive the
    program. Off and bound to the loopback interface until the user says otherwise. */
class RemoteControlSettingsProvider : public settings::SettingsProvider
{
public:
    enum SettingId
    {
        firstId = (int) 0xFF060000,
        enabled = firstId,
        bindAddress,
        udpPort,
        tcpPort,
        allowedSenders,
        lastId = allowedSenders
    };

    int getNumSettings() const override { return lastId - firstId + 1; }
    void getSettingIds (juce::Array<int>& ids) const override;
    void describeSetting (int id, settings::Setting& setting) override;

    /** The server's settings as stored. The file is edited by hand at times: a bind address that is
        not a dotted IPv4 address, a port outside 1 to 65535 and an allowed sender that is no IPv4
        address fall back to the default or are left out. */
    static osc::Server::Settings read (const settings::SettingsManager& manager);

    /** Whether the text is a dotted-quad IPv4 address ("127.0.0.1"), without anything around it. */
    static bool isIpv4Address (const juce::String& text);
};

} // namespace marlowfen_program
