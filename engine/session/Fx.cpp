/*
 * Turns control commands and stored library settings into calls on one place's effect host and on
 * the session's audio processor. Commands reach the setters through the controls registered here.
 * The setters for effect, X and Y push to the host, read back what it holds, publish that, store
 * the choice in the bound rows and tell the listeners, while the roll goes to the audio processor
 * alone. Binding a row sends its settings through the same setters, so stored and live changes
 * share one path. A change of a bound row only raises flags, and the row is bound again later from
 * the message loop.
 */
#include "engine/session/Fx.h"

#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/audio/SessionAudioProcessor.h"
#include "engine/session/DeviceMapper.h"
#include "engine/session/FocusedFx.h"
#include "engine/session/Session.h"
#include "ombra/fx/MiniFx.h"
#include "samples/Collection.h"
#include "samples/SamplePack.h"
#include "samples/SamplePackColumn.h"
#include "samples/SampleSession.h"

#include <limits>
#include <utility>

namespace marlowfen_engine
{

namespace session_fx
{
// Roll lengths no further apart than this count as equal, so asking for the same roll again does
// not reach the audio processor.
constexpr double epsilon = std::numeric_limits<double>::epsilon();
// In beats, index for index with the ids and names below and with the commands from
// firstRollToggleCommand up: an entry moved in one table has to move in the others.
constexpr double toggleLengths[] = { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0 };
const char* const toggleIds[] = { "ToggleRollOnesixteenth", "ToggleRollOneeighth", "ToggleRollOnequarter",
                                  "ToggleRollOnehalf", "ToggleRollOne", "ToggleRollTwo" };
const char* const toggleNames[] = { "Toggle Roll Onesixteenth", "Toggle Roll Oneeighth", "Toggle Roll Onequarter",
                                    "Toggle Roll Onehalf", "Toggle Roll One", "Toggle Roll Two" };

/** One roll toggle: on while the slot's roll length is its own. */
class RollToggleControl final : public control::LogicValueControl
{
public:
    // Control is a virtual base, so this most derived class has to initialise it itself.
    RollToggleControl (Fx& owner, double beats) : control::Control (control::ControlValue::Logic), slot (owner), length (beats) {}
    void setLogic (bool on) override { slot.toggleRoll (length, on); }
    // The toggles share the slot's one length, which makes them exclusive: with 0.25 on, setting
    // 0.5 leaves the quarter toggle 0.25 away from its length, so it reads off. The tolerance is
    // far below the smallest gap between two lengths, 0.0625.
    bool getLogic() override { return std::abs (slot.getRollLength() - length) <= 0.001; }

private:
    Fx& slot;
    const double length;
};

/** The first slot's host lists the effects every host offers. */
ombra::MiniFx* referenceHost()
{
    // Null while there is no session, slot or host; the name list is then empty and effect ids and
    // list positions both resolve to -1.
    auto* session = Session::getInstance();
    auto* slot = session != nullptr ? session->getFxSlot (1) : nullptr;
    return slot != nullptr ? slot->getMiniFx() : nullptr;
}

std::vector<ombra::MiniFx::EffectName> effectNames()
{
    std::vector<ombra::MiniFx::EffectName> names;
    if (auto* host = referenceHost())
        host->getEffectList (names);
    return names;
}
} // namespace session_fx

// Device numbers are one above the slot index: slot 0 is device 1, slot 3 is device 4.
Fx::Fx (DeviceMapper& mapper, int index) : Fx (mapper, index, slotFamily, index + 1, "Fx")
{
}

Fx::Fx (DeviceMapper& mapper, int index, int family, int device, const char* name)
    : deviceMapper (mapper), slotIndex (index), familyId (family), deviceNumber (device), familyName (name)
{
}

Fx::~Fx()
{
    // First, so that no pending rebind can run on a slot whose records are already gone.
    cancelPendingUpdate();
    deviceMapper.removeControllable ((std::uint8_t) familyId, (std::uint8_t) deviceNumber);
    dropRecord (columnRecord);
    dropRecord (packRecord);
    dropRecord (sessionRecord);
}

template <typename Record>
void Fx::dropRecord (std::unique_ptr<Record>& record)
{
    rowSlots.empty (record, this);
}

void Fx::registerControls()
{
    // Kept out of the constructor because registerOwnCommands is virtual: called from there, a
    // derived class's override would not run. The slot is handed to the control centre and the
    // mapper once its controls are in place.
    setFamily (control::FamilyIndex ((std::uint32_t) familyId), control::DeviceIndex ((std::uint32_t) deviceNumber), familyName);
    registerSlotCommands();
    registerOwnCommands();
    if (auto* centre = control::ControlCenter::getInstance())
        centre->addControllable (*this);
    deviceMapper.addControllable (this, (std::uint8_t) familyId, (std::uint8_t) deviceNumber);
}

void Fx::registerSlotCommands()
{
    using namespace control;
    const auto add = [this] (Control* c, int command, const char* id, const char* name) { addEngineControl (*this, c, command, id, name, ioInOut); };
    add (new IntegerMethodValueControl<Fx> (this, &Fx::selectFx, &Fx::getSelectedFx), selectFxCommand, "SelectFxControl", "selectFxControl");
    add (new LogicMethodValueControl<Fx> (this, &Fx::setOn, &Fx::isOn), onOffCommand, "OnOffControl", "onOffControl");
    add (new LogicMethodValueControl<Fx> (this, &Fx::setLocked, &Fx::isLocked), lockCommand, "LockControl", "lockControl");
    add (new NormalMethodValueControl<Fx> (this, &Fx::setX, &Fx::getX), paramXCommand, "ParamX", "Param X");
    add (new NormalMethodValueControl<Fx> (this, &Fx::setY, &Fx::getY), paramYCommand, "ParamY", "param Y");
    add (new LogicMethodValueControl<Fx> (this, &Fx::setRollOn, &Fx::isRollOn), rollOnOffCommand, "RollOnOff", "Roll On/Off");
    add (new NormalMethodValueControl<Fx> (this, &Fx::setRollLength, &Fx::getRollLength), rollLengthCommand, "RollLength", "Roll Length");
    // Index 2, for example, gives command 10, a length of 0.25 and the id ToggleRollOnequarter.
    for (int i = 0; i < 6; ++i)
        add (new session_fx::RollToggleControl (*this, session_fx::toggleLengths[i]), firstRollToggleCommand + i, session_fx::toggleIds[i],
             session_fx::toggleNames[i]);
}

void Fx::setMiniFx (ombra::MiniFx* host)
{
    // Only the pointer and the host's timing are set here; stored settings reach a new host when a
    // row is next bound.
    miniFx = host;
    if (miniFx == nullptr)
        return;
    miniFx->setBeatLength (2.0, true, false);
    miniFx->setQuantize (ombra::QuantizedAction::none);
}

void Fx::publish (int command, const control::ControlValue& value)
{
    publishEngineState (familyId, deviceNumber, command, value);
    auto* session = Session::getInstance();
    auto* focused = session != nullptr ? session->getFocusedFx() : nullptr;
    // The index test keeps an instance without a slot, which has a negative index, from being
    // asked about as a focused slot.
    if (focused != nullptr && slotIndex >= 0 && focused->isFocused (slotIndex))
        publishEngineState (focusedFamily, 1, command, value);
}

template <typename Call>
void Fx::callListeners (Call&& call)
{
    // Runs backwards so that a listener may remove itself while it is being told without another
    // being skipped.
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

//==============================================================================
void Fx::selectFx (int index)
{
    if (miniFx != nullptr)
        miniFx->selectEffect (index);
    // Read back from the host, so what is published and told is its actual selection; 0 without a
    // host.
    const auto selected = getSelectedFx();
    publish (selectFxCommand, control::ControlValue::integer (selected));
    auto* session = Session::getInstance();
    if (auto* focused = session != nullptr ? session->getFocusedFx() : nullptr; focused != nullptr && focused->isFocused (slotIndex))
        focused->updateNamesSelection();
    // Without a host nothing was chosen: the stored effect stays for a product that has one.
    if (miniFx != nullptr)
    {
        // The library id is stored rather than the index, since list positions can differ from one
        // effect list to another.
        const auto id = effectIdAt (index);
        if (columnRecord != nullptr)
            columnRecord->setEffectId ((int) id, true);
        if (sessionRecord != nullptr)
            sessionRecord->setEffectId (id, true);
    }
    callListeners ([this, selected] (Listener& l) { l.fxSelected (*this, selected); });
}

int Fx::getSelectedFx()
{
    return miniFx != nullptr ? miniFx->getSelectedIndex() : 0;
}

void Fx::setOn (bool on)
{
    if (miniFx == nullptr)
        return;
    // While locked, a request to switch off becomes a request for on, which normally finds the
    // power already on and ends at the next test.
    const auto request = locked || on;
    if (miniFx->getPower() == request)
        return;
    miniFx->setPower (request, false);
    publish (onOffCommand, control::ControlValue::logic (request));
    callListeners ([this, request] (Listener& l) { l.fxSwitched (*this, request); });
}

bool Fx::isOn()
{
    return miniFx != nullptr && miniFx->getPower();
}

void Fx::setLocked (bool shouldBeLocked)
{
    if (locked == shouldBeLocked)
        return;
    locked = shouldBeLocked;
    // The flag has to change first, because setOn reads it: locking forces the power on, and
    // unlocking lets the off request through, so it also switches the effect off.
    setOn (locked);
    publish (lockCommand, control::ControlValue::logic (locked));
    if (columnRecord != nullptr)
        columnRecord->setEffectLockParam (locked, true);
    if (sessionRecord != nullptr)
        sessionRecord->setEffectLockParam (locked, true);
}

void Fx::setX (double x)
{
    if (miniFx != nullptr)
        miniFx->setPrimaryValue (x);
    const auto value = getX();
    publish (paramXCommand, control::ControlValue::normal (value));
    // Without a host the value read back is no one's choice: the stored one stays (as in selectFx),
    // and a pack exported from here keeps it.
    if (miniFx != nullptr && columnRecord != nullptr)
        columnRecord->setEffectXParam (value, true);
    if (miniFx != nullptr && sessionRecord != nullptr)
        sessionRecord->setEffectXParam (value, true);
    callListeners ([this, value] (Listener& l) { l.fxXChanged (*this, value); });
}

double Fx::getX()
{
    return miniFx != nullptr ? miniFx->getValue (0) : 0.0;
}

void Fx::setY (double y)
{
    if (miniFx != nullptr)
        miniFx->setSecondaryValue (y);
    const auto value = getY();
    publish (paramYCommand, control::ControlValue::normal (value));
    // As for X: only a host's value is stored.
    if (miniFx != nullptr && columnRecord != nullptr)
        columnRecord->setEffectYParam (value, true);
    if (miniFx != nullptr && sessionRecord != nullptr)
        sessionRecord->setEffectYParam (value, true);
    callListeners ([this, value] (Listener& l) { l.fxYChanged (*this, value); });
}

double Fx::getY()
{
    return miniFx != nullptr ? miniFx->getValue (1) : 0.0;
}

//==============================================================================
void Fx::applyRoll()
{
    auto* session = Session::getInstance();
    // A length of 0.0 tells the processor that there is no roll.
    if (auto* processor = session != nullptr ? session->getAudioProcessor() : nullptr; processor != nullptr && slotIndex >= 0)
        processor->setRoll (slotIndex, rollOn ? rollLength : 0.0);
}

void Fx::setRollOn (bool on)
{
    if (on == rollOn)
        return;
    rollOn = on;
    // Switching off forgets the length. After a roll of 0.5 is switched off, switching on again
    // sends 0.0 until a new length is set.
    if (! on)
        rollLength = 0.0;
    applyRoll();
}

void Fx::setRollLength (double beats)
{
    // Written as a negated range so that NaN is refused along with 0, negative lengths and those
    // above 2. A length set while the roll is off is kept, and 0.0 is still sent until setRollOn.
    if (! (beats > 0.0 && beats <= 2.0) || std::abs (beats - rollLength) <= session_fx::epsilon)
        return;
    rollLength = beats;
    applyRoll();
}

void Fx::toggleRoll (double beats, bool on)
{
    // Clearing any toggle stops the roll, whatever length is running: with 0.5 on, toggleRoll
    // (0.25, false) also ends at 0.0.
    const auto target = on ? beats : 0.0;
    if (on == rollOn && std::abs (rollLength - target) <= session_fx::epsilon)
        return;
    rollOn = on;
    rollLength = target;
    applyRoll();
}

//==============================================================================
juce::int64 Fx::effectIdAt (int index) const
{
    // The index is looked up in the reference host's list, not this slot's own, so both have to
    // list the effects in the same order.
    const auto names = session_fx::effectNames();
    if (! juce::isPositiveAndBelow (index, (int) names.size()))
        return -1;
    auto* collection = samples::Collection::getInstance();
    return collection != nullptr ? collection->getEffectId (names[(size_t) index].name) : -1;
}

int Fx::positionOfEffect (juce::int64 effectId) const
{
    auto* collection = samples::Collection::getInstance();
    // -1 tells applyStored to leave the host's current effect alone.
    if (effectId == -1 || collection == nullptr)
        return -1;
    const auto name = collection->getEffectName (effectId);
    if (name.isEmpty())
        return -1;
    const auto names = session_fx::effectNames();
    if (names.empty())
        return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].name == name)
            return (int) i;
    // The library knows the effect but the list lacks it, so the first entry stands in; with a
    // host, selectFx then stores that entry's id in the bound rows.
    return 0;
}

void Fx::applyStored (juce::int64 effectId, double x, double y, bool lock)
{
    // The effect goes first, so that X and Y are set on the effect they belong to.
    if (const auto index = positionOfEffect (effectId); index >= 0)
        selectFx (index);
    setX (x);
    setY (y);
    setLocked (lock);
}

bool Fx::bindToRecord (samples::Database::ItemPtr row)
{
    if (row != nullptr && row->getTable() == samples::SamplePackColumn::tableName)
    {
        // A wrapper for the same row is kept and only its settings are applied again.
        if (columnRecord == nullptr || columnRecord->getId() != row->getId())
        {
            rowSlots.replace (columnRecord, std::make_unique<samples::SamplePackColumn> (row), this);
        }
        // The four values are read before the call, so the setters writing back to this record
        // cannot alter those still to be applied.
        applyStored (columnRecord->getEffectId(), columnRecord->getEffectXParam(), columnRecord->getEffectYParam(),
                     columnRecord->getEffectLockParam());
        return true;
    }
    if (row != nullptr && row->getTable() == samples::SamplePack::tableName)
    {
        bindPack (row);
        // A pack without a default session still counts as bound; the slot just keeps its present
        // settings.
        if (sessionRecord != nullptr)
            applyStored (sessionRecord->getEffectId(), sessionRecord->getEffectXParam(), sessionRecord->getEffectYParam(),
                         sessionRecord->getEffectLockParam());
        return true;
    }
    dropRecord (columnRecord);
    dropRecord (packRecord);
    dropRecord (sessionRecord);
    return false;
}

void Fx::bindPack (samples::Database::ItemPtr row)
{
    if (packRecord == nullptr || packRecord->getId() != row->getId())
    {
        rowSlots.replace (packRecord, std::make_unique<samples::SamplePack> (row), this);
    }
    // Looked up even when the pack wrapper was kept, since the pack may have been given another
    // default session.
    const auto sessionId = packRecord->getDefaultSessionId();
    if (sessionRecord != nullptr && sessionRecord->getId() == sessionId)
        return;
    // Let go before the new one is looked up, so that a pack without a session does not go on
    // storing into the previous one's.
    dropRecord (sessionRecord);
    if (sessionId == -1)
        return;
    if (auto item = row->getDatabase().getItem (samples::SampleSession::tableName, sessionId))
        rowSlots.replace (sessionRecord, std::make_unique<samples::SampleSession> (item), this);
}

void Fx::releaseColumnRecord()
{
    dropRecord (columnRecord);
}

void Fx::elementChanged (samples::CollectionGenericElement* element)
{
    // Elements are matched by address, so only the wrappers held here count. A session change also
    // marks the pack, because the session is reached again through it.
    if (columnRecord != nullptr && element == columnRecord.get())
        columnChanged = true;
    else if (packRecord != nullptr && element == packRecord.get())
        packChanged = true;
    else if (sessionRecord != nullptr && element == sessionRecord.get())
        sessionReplaced = packChanged = true;
    else
        return;
    // Several changes before the message loop runs end in a single update.
    triggerAsyncUpdate();
}

void Fx::elementDeleted (samples::CollectionGenericElement* element)
{
    if (sessionRecord == nullptr || element != sessionRecord.get())
        return;
    sessionReplaced = packChanged = true;
    triggerAsyncUpdate();
}

void Fx::handleAsyncUpdate()
{
    // The flag is cleared before binding, so a change reported while the settings are applied is
    // kept for the next update.
    if (std::exchange (columnChanged, false) && columnRecord != nullptr)
        bindToRecord (columnRecord->getItem());
    if (std::exchange (packChanged, false) && packRecord != nullptr)
    {
        // The pack's row again, its wrapper and its default session taken afresh.
        auto row = packRecord->getItem();
        // The row was fetched first because it comes from this wrapper. The wrapper has to go, as
        // bindPack would keep one with the same id; the session is dropped for the same reason,
        // but only if it changed or was deleted.
        dropRecord (packRecord);
        if (std::exchange (sessionReplaced, false))
            dropRecord (sessionRecord);
        bindToRecord (row);
    }
}

} // namespace marlowfen_engine
