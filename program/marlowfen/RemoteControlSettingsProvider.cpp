/*
 * Describes five hidden settings and turns their stored values back into server settings. The
 * defaults for the switch, the address and the ports come from a default-constructed
 * osc::Server::Settings in both directions, so describing and reading agree on them. Each stored
 * value is checked on its own, and an unusable one leaves the others as they are.
 */
#include "program/marlowfen/RemoteControlSettingsProvider.h"

#include "services/settings/Setting.h"
#include "services/settings/SettingsManager.h"

namespace marlowfen_program
{

namespace remote_control_settings
{
    /** The stored port, or the fallback when it is no usable port number. */
    int portOf (const settings::SettingsManager& manager, int id, int fallback)
    {
        const auto text = manager.copyValue (id).toString().trim();

        // The empty test is needed because containsOnly accepts empty text. At most five digits
        // keep the parsed number well inside an int: "123456", "-1" and "80a" stop here, while
        // "70000" is parsed and then refused by the range check.
        if (! text.containsOnly ("0123456789") || text.isEmpty() || text.length() > 5)
            return fallback;

        const int port = text.getIntValue();
        return port >= 1 && port <= 65535 ? port : fallback;
    }
} // namespace remote_control_settings

void RemoteControlSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    // Relies on the ids being consecutive. A new setting needs lastId moved as well as its own
    // case in describeSetting.
    for (int id = firstId; id <= lastId; ++id)
        ids.add (id);
}

void RemoteControlSettingsProvider::describeSetting (int id, settings::Setting& setting)
{
    using settings::PropertyValue;
    const osc::Server::Settings defaults;
    setting.setSaved (true);

    switch (id)
    {
        case enabled:        setting.defineHidden ("oscRemoteControl", PropertyValue (defaults.enabled)); break;
        case bindAddress:    setting.defineHidden ("oscBindAddress", PropertyValue (defaults.bindAddress)); break;
        case udpPort:        setting.defineHidden ("oscUdpPort", PropertyValue (defaults.udpPort)); break;
        case tcpPort:        setting.defineHidden ("oscTcpPort", PropertyValue (defaults.tcpPort)); break;
        case allowedSenders: setting.defineHidden ("oscAllowedSenders", PropertyValue (juce::String())); break;
        default: break;
    }
}

bool RemoteControlSettingsProvider::isIpv4Address (const juce::String& text)
{
    juce::StringArray parts;
    // Empty parts are kept, so "1..2.3" also splits into four. That is why each part is tested for
    // being empty as well.
    parts.addTokens (text, ".", {});

    if (parts.size() != 4)
        return false;

    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return false;

    return true;
}

osc::Server::Settings RemoteControlSettingsProvider::read (const settings::SettingsManager& manager)
{
    using remote_control_settings::portOf;
    osc::Server::Settings result;
    result.enabled = manager.copyValue (enabled).getBool();

    // The address is not trimmed: with a blank before or after it, it fails the test and the
    // default stays.
    if (const auto address = manager.copyValue (bindAddress).toString(); isIpv4Address (address))
        result.bindAddress = address;

    // The result still holds the default port here, which serves as the fallback.
    result.udpPort = portOf (manager, udpPort, result.udpPort);
    result.tcpPort = portOf (manager, tcpPort, result.tcpPort);

    juce::StringArray senders;
    senders.addTokens (manager.copyValue (allowedSenders).toString(), ",", {});

    for (const auto& sender : senders)
        if (isIpv4Address (sender.trim()))
            result.allowedSenders.addIfNotAlreadyThere (sender.trim());

    return result;
}

} // namespace marlowfen_program
