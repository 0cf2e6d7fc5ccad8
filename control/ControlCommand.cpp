/*
 * Writes a command as text, reads it back and orders commands; the echo flag takes part in none of
 * these.
 */
#include "control/ControlCommand.h"

#include "control/ControlScanner.h"

namespace control
{

juce::String ControlCommand::toString() const
{
    return address.toString() + " .= " + action.toString();
}

bool ControlCommand::parse (const juce::String& text)
{
    // Both parts are read into locals and stored only once the whole text has parsed, so a bad
    // action leaves the old address too.
    ControlAddress parsedAddress;
    ControlAction parsedAction;

    const auto parsed = ControlScanner::parseWhole (text, [&] (lube::TokenStreamInternals& tokens)
    {
        return parsedAddress.parse (tokens)
            && ControlScanner::expectToken (tokens, dotEquals)
            && parsedAction.parse (tokens);
    });

    if (! parsed)
        return false;

    address = parsedAddress;
    action = parsedAction;
    return true;
}

bool ControlCommand::lessThan (const ControlCommand& other) const
{
    if (address != other.address)
        return address < other.address;

    return action < other.action;
}

} // namespace control
