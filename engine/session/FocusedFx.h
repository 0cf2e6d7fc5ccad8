#pragma once

#include "engine/session/Fx.h"

#include <functional>

namespace marlowfen_engine
{

/** The FX being edited: the thirteen slot commands sent to it (family "FocusedFx") act on the
    focused slot as if sent to that slot's own address, and the focused slot's states are
    published here too. Its own command "Focus" (14) moves the focus (0 the master, i column
    i - 1). The skin's list of effect names follows the focused slot's selection through a
    handler it sets, and a pick in that list selects the effect. Message thread; the lock orders
    forwarded commands against focus changes. */
class FocusedFx final : public Fx
{
public:
    static constexpr int focusCommand = 14, maxSlot = 20;

    explicit FocusedFx (DeviceMapper& mapper);

    /** Indices outside 0..20 are ignored; one beyond the session's slots focuses nothing. */
    void setFocusedFx (int index);
    int getFocusedIndex() { return focusedIndex; }
    /** Forgets the focus without the lock (the session tears its slots down next). */
    void clear() noexcept;
    bool isFocused (int slot) const noexcept { return focusedSlot != nullptr && slot == focusedIndex; }

    /** Receives the focused slot's selected effect whenever the list should show it. */
    void setSelectionHandler (std::function<void (int)> handler) { selectionHandler = std::move (handler); }
    void updateNamesSelection();
    /** The user picked an effect in the list: the focused slot selects it unless it has it. */
    void pickFromList (int index);

    bool dispatchCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool handleCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool getControlValue (const control::ControlAddress& address, control::ControlValue& value) override;

private:
    juce::CriticalSection lock;
    Fx* focusedSlot = nullptr;
    int focusedIndex = -1;
    std::function<void (int)> selectionHandler;

    void registerOwnCommands() override;
    /** The focused slot's address of one of the thirteen commands; false when nothing is focused. */
    bool forwardedAddress (const control::ControlAddress& address, control::ControlAddress& forwarded) const;
    template <typename Forward>
    bool forward (const control::ControlCommand& command, Forward&& call);
};

} // namespace marlowfen_engine
