// Feeds arbitrary text to every control text parser. A value, address, action or command that parses
// must print a text that parses back to the same thing.
#include "base/vice/TextUtilities.h"
#include "control/ControlAddress.h"
#include "control/ControlCommand.h"
#include "control/ControlScanner.h"
#include "control/ControlValue.h"
#include "control/ModifierCondition.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace control_parsers_fuzz
{

using control::ControlValue;

void check (bool condition)
{
    if (! condition)
        std::abort();
}

bool isDouble (int kind)
{
    return kind == ControlValue::Normal || kind == ControlValue::Polar || kind == ControlValue::Real;
}

/** Equal up to the six significant digits that numbers print with. */
bool closeEnough (double original, double read)
{
    return std::abs (read - original) <= 1e-5 * std::abs (original);
}

/** Whether `read`, parsed from the printed `original`, is the same value. A Real printed without a dot reads
    back as the Integer it names. */
bool sameWhenRead (const ControlValue& original, const ControlValue& read)
{
    if (original.isReal() && read.isInteger())
        return ! original.toString().containsChar ('.') && closeEnough (original.getReal(), read.getInteger());

    if (original.getKind() != read.getKind())
        return false;

    if (isDouble (original.getKind()))
        return closeEnough (original.getReal(), read.getReal());

    return original.isTrigger() || read == original;
}

/** Scratch values print a diagnostic form ("~{ 0, 0,0,1, 0, 0 }") that is not meant to be read back. */
bool printsReadably (const ControlValue& value)
{
    return ! value.isScratch();
}

void checkValue (const ControlValue& value)
{
    if (! printsReadably (value))
        return;

    ControlValue read;
    check (read.parse (value.toString()) && sameWhenRead (value, read));
}

bool sameWhenRead (const control::ControlAction& original, const control::ControlAction& read)
{
    return read.getType() == original.getType() && sameWhenRead (original.getValue(), read.getValue());
}

void checkAction (const control::ControlAction& action)
{
    if (! printsReadably (action.getValue()))
        return;

    control::ControlAction read;
    check (read.parse (action.toString()) && sameWhenRead (action, read));
}

void checkCommand (const control::ControlCommand& command)
{
    if (! printsReadably (command.getAction().getValue()))
        return;

    control::ControlCommand read;
    check (read.parse (command.toString()) && read.getAddress() == command.getAddress()
           && sameWhenRead (command.getAction(), read.getAction()));
}

} // namespace control_parsers_fuzz

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace control_parsers_fuzz;

    // Readers of files and messages refuse what is not strictly valid UTF-8 before any text is made.
    if (size > 4096 || ! vice::isStrictlyValidUtf8 (data, size))
        return 0;

    const auto text = vice::stringFromUtf8 (reinterpret_cast<const char*> (data), size);

    // Plain texts are read without the token parser: both readers must agree on every text.
    control::ControlAddress address, tokenRead;
    const auto parsed = address.parse (text);
    check (parsed == control::ControlScanner::parseWholeInto (text, tokenRead));

    if (parsed)
    {
        check (tokenRead == address);
        control::ControlAddress again;
        check (again.parse (address.toString()) && again == address);
    }

    ControlValue value;

    if (value.parse (text))
        checkValue (value);

    control::ControlAction action;

    if (action.parse (text))
        checkAction (action);

    control::ControlCommand command;

    if (command.parse (text))
        checkCommand (command);

    std::uint32_t component = 0;
    juce::ignoreUnused (control::ControlAddress::parseComponentText (text, component, 255));

    control::ModifierCondition condition;
    juce::ignoreUnused (condition.parse (text));
    return 0;
}
