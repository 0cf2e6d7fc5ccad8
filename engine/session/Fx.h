#pragma once

#include "control/Controlled.h"
#include "engine/session/RowSlots.h"
#include "samples/CollectionGenericElement.h"
#include "samples/Database.h"

#include <memory>

namespace ombra
{
class MiniFx;
} // namespace ombra

namespace samples
{
class SamplePack;
class SamplePackColumn;
class SampleSession;
} // namespace samples

namespace marlowfen_engine
{

class DeviceMapper;

/** The control-space face of one FX place of the session: slot 0 the master, slot i column i - 1.
    It selects, switches, latches and moves the mini FX host of its place (none while the product
    runs without mini FX), drives the place's loop roll, keeps its settings in the library row of
    the column or of the pack's default session, publishes its states (a second time at the
    focused-FX address while it has the focus) and tells its listeners. Message thread. */
class Fx : public control::Controlled,
           public samples::CollectionGenericElement::Listener,
           private juce::AsyncUpdater
{
public:
    enum Command
    {
        selectFxCommand = 1, onOffCommand, lockCommand, paramXCommand, paramYCommand, rollOnOffCommand, rollLengthCommand,
        firstRollToggleCommand, lastRollToggleCommand = firstRollToggleCommand + 5
    };
    static constexpr int slotFamily = 31, focusedFamily = 32;

    class Listener
    {
    public:
        virtual void fxSelected (Fx&, int) {}
        virtual void fxSwitched (Fx&, bool) {}
        virtual void fxXChanged (Fx&, double) {}
        virtual void fxYChanged (Fx&, double) {}

    protected:
        ~Listener() = default;
    };

    Fx (DeviceMapper& mapper, int slotIndex);
    ~Fx() override;

    /** Family "Fx", the thirteen commands, and the device mapper's route to them. */
    void registerControls();
    /** Not owned; null for none. A host switches at once and divides the beat by 2. */
    void setMiniFx (ombra::MiniFx* host);
    ombra::MiniFx* getMiniFx() const noexcept { return miniFx; }
    int getSlotIndex() const noexcept { return slotIndex; }

    /** A column row or a pack row (with its default session); false, and every record let go,
        for any other table. Applies the stored effect, X, Y and lock. */
    bool bindToRecord (samples::Database::ItemPtr row);
    void releaseColumnRecord();

    void addListener (Listener* listener) { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener) { listeners.removeFirstMatchingValue (listener); }

    void selectFx (int index);
    int getSelectedFx();
    void setOn (bool on);
    bool isOn();
    void setLocked (bool shouldBeLocked);
    bool isLocked() { return locked; }
    void setX (double x);
    double getX();
    void setY (double y);
    double getY();
    void setRollOn (bool on);
    bool isRollOn() { return rollOn; }
    void setRollLength (double beats);
    double getRollLength() { return rollLength; }
    /** Radio-like: set, the roll takes length beats; cleared, it stops. */
    void toggleRoll (double beats, bool on);

    /** A change of a bound row binds it again, from the message loop: the row tells while the
        library holds its own lock, and binding looks effects up in the collection, whose lock must
        never be taken inside the library's. */
    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;

protected:
    /** For the focused FX: its own family and device, no slot. */
    Fx (DeviceMapper& mapper, int slotIndex, int family, int device, const char* familyName);
    /** Commands beyond the thirteen of a slot. */
    virtual void registerOwnCommands() {}

private:
    DeviceMapper& deviceMapper;
    const int slotIndex, familyId, deviceNumber;
    const char* const familyName;
    ombra::MiniFx* miniFx = nullptr;
    bool locked = false, rollOn = false;
    double rollLength = 0.0;
    RowSlots rowSlots;   // before the records: a record let go inside its own notification dies later
    std::unique_ptr<samples::SamplePackColumn> columnRecord;
    std::unique_ptr<samples::SamplePack> packRecord;
    std::unique_ptr<samples::SampleSession> sessionRecord;
    juce::Array<Listener*> listeners;
    bool columnChanged = false, packChanged = false, sessionReplaced = false;

    void registerSlotCommands();
    void handleAsyncUpdate() override;
    void publish (int command, const control::ControlValue& value);
    void applyRoll();
    template <typename Call>
    void callListeners (Call&& call);
    void applyStored (juce::int64 effectId, double x, double y, bool lock);
    /** The host's list index of a stored effect id: -1 for none, an unknown id or no list, 0 for
        a name the list no longer has. */
    int positionOfEffect (juce::int64 effectId) const;
    juce::int64 effectIdAt (int index) const;
    void bindPack (samples::Database::ItemPtr row);
    template <typename Record>
    void dropRecord (std::unique_ptr<Record>& record);

    JUCE_DECLARE_NON_COPYABLE (Fx)
};

} // namespace marlowfen_engine
