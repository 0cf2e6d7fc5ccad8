// The remote-control protocol of osc::Server: what each message from a client does, and what goes out.

#include "engine/tempo/osc/Server.h"

#include "control/AliasTranslator.h"
#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"

#include <cmath>

namespace osc
{

namespace server_protocol
{

juce::var valueOf (const Argument& argument)
{
    switch (argument.type)
    {
        case 'f': return (double) argument.floatValue;
        case 'i': return argument.intValue;
        case 's': return argument.stringValue;
        default:  return {};
    }
}

/** An int32 or float32 argument as a number; 0 for any other. */
double numberOf (const Argument& argument)
{
    switch (argument.type)
    {
        case 'f': return (double) argument.floatValue;
        case 'i': return (double) argument.intValue;
        default:  return 0.0;
    }
}

/** Lists in a text argument: comma-separated, a double-quoted comma does not split. */
juce::StringArray splitItems (const juce::String& text, const char* separator)
{
    juce::StringArray items;
    items.addTokens (text, separator, "\"");
    return items;
}

/** The step of the last "delta=<n>" item of the text, if any. */
std::optional<int> findDelta (const juce::String& text)
{
    std::optional<int> step;

    for (auto& item : splitItems (text, ","))
    {
        const auto parts = splitItems (item, "=");

        if (parts.size() == 2 && parts[0] == "delta")
            step = parts[1].getIntValue();
    }

    return step;
}

control::ControlValue::ScratchData scratchOf (const std::vector<Argument>& a)
{
    control::ControlValue::ScratchData scratch;
    scratch.touch = numberOf (a[3]) > 0 || numberOf (a[4]) > 0;
    scratch.move = numberOf (a[0]) > 0;
    scratch.usePosition = true;
    scratch.position = std::trunc (numberOf (a[2]));
    scratch.timeStamp = numberOf (a[5]);
    scratch.shouldPitchBend = numberOf (a[3]) > 0;
    scratch.speed = numberOf (a[1]);
    return scratch;
}

/** Whether a number is one a command of the kind can take as it is: a fader's and a switch's 0..1, a
    knob's -1..1, the integers a counter holds; any finite number for the others. */
bool withinRange (int kind, double v)
{
    using control::ControlValue;

    switch (kind)
    {
        case ControlValue::Logic:
        case ControlValue::Normal:  return v >= 0.0 && v <= 1.0;
        case ControlValue::Polar:   return v >= -1.0 && v <= 1.0;
        case ControlValue::Integer: return v >= -2147483648.0 && v <= 2147483647.0;
        default:                    return std::isfinite (v);
    }
}

/** The action that a float within the kind's range sets on a command of the kind, each kind by its
    own rule; nothing for kinds a number cannot set. */
std::optional<control::ControlAction> actionForFloat (int kind, double v)
{
    using control::ControlAction;
    using control::ControlValue;

    switch (kind)
    {
        case ControlValue::Trigger: return ControlAction (ControlAction::triggerType);
        case ControlValue::Logic:   return ControlAction (ControlAction::setLogicType, ControlValue::logic (v >= 0.5));
        case ControlValue::Integer: return ControlAction (ControlAction::setIntegerType, ControlValue::integer ((int) std::lround (v)));
        case ControlValue::Normal:  return ControlAction (ControlAction::setNormalType, ControlValue::normal (v));
        case ControlValue::Polar:   return ControlAction (ControlAction::setPolarType, ControlValue::polar (v));
        case ControlValue::Real:    return ControlAction (ControlAction::setRealType, ControlValue::real (v));
        default:                    return std::nullopt;
    }
}

} // namespace server_protocol

bool Server::handleMessage (const Message& message, int clientId)
{
    if (message.arguments.empty())
        return aliasTranslator.load() != nullptr;

    if (aliasTranslator.load() == nullptr)
        return false;

    const auto key = message.address.substring (1);
    const auto& first = message.arguments.front();

    switch (first.type)
    {
        case 'f': handleFloatMessage (key, first.floatValue, clientId); break;
        case 'i': handleIntegerMessage (key, message, first.intValue, clientId); break;
        case 's': handleStringMessage (key, first.stringValue, clientId); break;
        default: break;
    }

    rememberValue (clientId, hashKey (key), server_protocol::valueOf (first));
    return true;
}

control::ControlAddress Server::findRemoteAddress (const juce::String& key)
{
    control::ControlAddress address;

    // Application commands (open, save, export, quit) touch files and the program itself: they stay
    // out of reach of the network. Only commands of controllable objects are.
    if (! aliasTranslator.load()->findAddress (key, address) || address.getSpace() != control::ControlAddress::controlSpace)
        return {};

    return address;
}

void Server::dispatch (const control::ControlAddress& address, control::ControlAction action, int clientId)
{
    if (controlCenter == nullptr || ! address.isValid())
        return;

    // A remote app's switch shows a state and sends it when touched: its 0 means "off", never a
    // button let go, which a looping pad rightly ignores.
    action.setSetsState (true);

    if (controlCenter->dispatchCommand (control::ControlCommand (address, action), control::Modifiers::none()))
        refusing = false;
    else
        tellRefused (address, clientId);
}

void Server::refuseValue (const control::ControlAddress& address, int clientId)
{
    ++refusedValues;
    tellRefused (address, clientId);
}

void Server::tellRefused (const control::ControlAddress& address, int clientId)
{
    // A sender whose commands are refused (out of range, or coming faster than they are carried
    // out) is told once for each run of refusals, not once for each command of a flood.
    if (! std::exchange (refusing, true))
        postMessage ("refused", Message { "/refused", { Argument::string (aliasTranslator.load()->getAlias (address)) } }, {}, clientId);
}

void Server::handleFloatMessage (const juce::String& key, float value, int clientId)
{
    if (controlCenter == nullptr)
        return;

    const auto address = findRemoteAddress (key);
    const auto kind = controlCenter->getControlKind (address);
    const auto action = server_protocol::actionForFloat (kind, value);

    // A value outside the control's range is no value of it: clamped, a remote's 1.5 or a tempo
    // sent to a fader would become a setting nobody sent.
    if (action.has_value() && ! server_protocol::withinRange (kind, value))
        refuseValue (address, clientId);
    else if (action.has_value())
        dispatch (address, *action, clientId);
}

void Server::handleIntegerMessage (const juce::String& key, const Message& message, int value, int clientId)
{
    using control::ControlAction;
    using control::ControlValue;

    // Data sources of the skin are not served.
    if (key.startsWith ("data://") || controlCenter == nullptr)
        return;

    auto address = findRemoteAddress (key);
    const auto& arguments = message.arguments;

    switch (controlCenter->getControlKind (address))
    {
        case ControlValue::Trigger:
            dispatch (address, ControlAction (ControlAction::triggerType), clientId);
            break;

        case ControlValue::Logic:
            if (server_protocol::withinRange (ControlValue::Logic, value))
                dispatch (address, ControlAction (ControlAction::setLogicType, ControlValue::logic (value > 0)), clientId);
            else
                refuseValue (address, clientId);
            break;

        case ControlValue::Integer:
        {
            const auto second = arguments.size() == 2 && arguments[1].type == 's' ? arguments[1].stringValue : juce::String();

            if (auto step = server_protocol::findDelta (second))
                dispatch (address, ControlAction (ControlAction::addIntegerType, ControlValue::integer (*step)), clientId);
            else
                dispatch (address, ControlAction (ControlAction::setIntegerType, ControlValue::integer (value)), clientId);
            break;
        }

        case ControlValue::Scratch:
            // A gesture is six numbers: a shorter message is not read past its end.
            if (arguments.size() >= 6)
            {
                address.setControl (control::ControlIndex (100));
                dispatch (address, ControlAction (ControlAction::setScratchType, ControlValue::scratch (server_protocol::scratchOf (arguments))), clientId);
            }
            break;

        default:
            break;
    }
}

void Server::handleStringMessage (const juce::String& key, const juce::String& text, int clientId)
{
    if (key == "neededCommands")
    {
        const juce::ScopedLock lock (commandsLock);
        neededCommands = server_protocol::splitItems (text, ",");
    }
    else if (key == "fullStatus")
    {
        sendFullStatus (clientId);
    }
    else if (key == "commandStatus")
    {
        resendAllStates();
    }
    else if (key == "ping")
    {
        // Every ping is answered, even one with the text of the last.
        Message pong { "/pong", { Argument::string (text) } };
        postMessage ("pong", pong, {}, clientId);
    }
}

void Server::stateChanged (const control::ControlState& state)
{
    using control::ControlValue;

    auto* translator = aliasTranslator.load();

    if (translator == nullptr)
        return;

    const auto alias = translator->getAlias (state.address);

    {
        const juce::ScopedLock lock (commandsLock);

        if (! neededCommands.contains (alias))
            return;
    }

    Message message { "/" + alias, {} };
    juce::var value;
    const auto& v = state.value;

    switch (v.getKind())
    {
        case ControlValue::Normal:
        case ControlValue::Real:
        {
            const auto number = (float) (v.isNormal() ? v.getNormal() : v.getReal());
            message.arguments.push_back (Argument::float32 (number));
            value = (double) number;
            break;
        }
        case ControlValue::Logic:
            message.arguments.push_back (Argument::int32 (v.getLogic() ? 1 : 0));
            value = v.getLogic();
            break;
        case ControlValue::Integer:
            message.arguments.push_back (Argument::int32 (v.getInteger()));
            value = v.getInteger();
            break;
        case ControlValue::String:
        {
            const auto text = v.getString() != nullptr ? *v.getString() : juce::String();
            message.arguments.push_back (Argument::string (text));
            value = text;
            break;
        }
        case ControlValue::Trigger:
            break; // no value: every trigger goes out
        default:
            return;
    }

    postMessage (alias, message, value, -1);
}

void Server::resendAllStates()
{
    {
        const juce::ScopedLock lock (lastKnownLock);
        lastKnown.clear();
    }

    triggerAsyncUpdate();
}

void Server::sendFullStatus (int clientId)
{
    resendAllStates();
    juce::StringPairArray shared, results;

    {
        const juce::ScopedLock lock (tablesLock);
        shared = sharedValues;
        results = analysisResults;
    }

    for (auto& key : shared.getAllKeys())
        sendString (key, shared[key], clientId);

    for (auto& key : results.getAllKeys())
        sendAnalysisResult (key, results[key], clientId);
}

void Server::sendString (const juce::String& key, const juce::String& text, int clientId)
{
    postMessage (key, Message { "/" + key, { Argument::string (text) } }, text, clientId);
}

void Server::setSharedValue (const juce::String& key, const juce::String& text, int clientId)
{
    {
        const juce::ScopedLock lock (tablesLock);
        sharedValues.set (key, text);
    }

    sendString (key, text, clientId);
}

void Server::sendAnalysisResult (const juce::String& key, const juce::String& text, int clientId)
{
    sendString ("loadingAnalysisResult" + key, "true", clientId);

    {
        const juce::ScopedLock lock (tablesLock);
        analysisResults.set (key, text);
    }

    sendString ("AnalysisResult" + key, text, clientId);
    sendString ("loadingAnalysisResult" + key, "false", clientId);
}

} // namespace osc
