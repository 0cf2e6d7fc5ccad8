/*
 * Keeps the latest absolute fader command for each address in one map, created by the first
 * recorded command and dropped by release. When a state is about to go out as feedback, it is
 * compared with the record for its address. The first difference erases that record, so later
 * states of the address pass until another command is recorded.
 */
#include "control/RecentControllerCommands.h"

#include <map>
#include <memory>

namespace control
{

namespace recent_controller_commands
{
    using Table = std::map<ControlAddress, ControlCommand>;

    juce::CriticalSection& lock()
    {
        static juce::CriticalSection tableLock;
        return tableLock;
    }

    // Callers hold lock() for as long as they use this reference, since release may reset the
    // pointer from another thread.
    std::unique_ptr<Table>& table()
    {
        static std::unique_ptr<Table> instance;
        return instance;
    }

    bool isRecorded (int actionType)
    {
        return actionType == ControlAction::setNormalType || actionType == ControlAction::setNormalTakeOverType
            || actionType == ControlAction::setPolarType;
    }
} // namespace recent_controller_commands

void RecentControllerCommands::record (const ControlCommand& command)
{
    if (! recent_controller_commands::isRecorded (command.getAction().getType()))
        return;

    const juce::ScopedLock sl (recent_controller_commands::lock());
    auto& table = recent_controller_commands::table();

    if (table == nullptr)
        table = std::make_unique<recent_controller_commands::Table>();

    table->insert_or_assign (command.getAddress(), command);
}

bool RecentControllerCommands::shouldSendFeedback (const ControlState& state)
{
    const juce::ScopedLock sl (recent_controller_commands::lock());
    auto& table = recent_controller_commands::table();

    if (table == nullptr)
        return true;

    const auto found = table->find (state.address);

    if (found == table->end())
        return true;

    // With 0.5 recorded, a state of 0.5 is held back and the record stays; 0.6 then goes out and
    // erases it, after which 0.5 goes out too.
    if (found->second.getAction().getValue() != state.value)
    {
        table->erase (found);
        return true;
    }

    return false;
}

void RecentControllerCommands::release()
{
    const juce::ScopedLock sl (recent_controller_commands::lock());
    recent_controller_commands::table().reset();
}

} // namespace control
