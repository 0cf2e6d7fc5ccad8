/*
 * Makes the grid pad that has the focus, the source pad, reachable under one fixed address.
 * Commands and value requests for a pad's ordinary settings are readdressed to the source, and the
 * results are published again under this pad's own address. The focus, envelope selection and
 * loop-editing commands are kept here, and attached views are told when something they show may
 * have changed. The focus lock guards the change of source against commands being forwarded, and
 * the session and the source pad report back through listener calls.
 */
#include "engine/session/FocusedPad.h"

#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/session/Session.h"

namespace marlowfen_engine
{

namespace focused_pad
{

/** v wrapped into 1..n with a non-negative remainder. */
int wrap (int v, int n)
{
    // The second remainder handles values below 1: with n = 8, v = 0 gives -1, then 7, then 8,
    // while v = 9 gives 1. n must be above zero, which the callers check.
    return ((v - 1) % n + n) % n + 1;
}

} // namespace focused_pad

template <typename Call>
void FocusedPad::tellViews (Call&& call)
{
    // From the last: a view may remove itself while it is told.
    for (int i = views.size(); --i >= 0;)
        if (i < views.size())
            call (*views.getUnchecked (i));
}

FocusedPad::FocusedPad (DeviceMapper* mapper, int padKind)
    : Pad (mapper, focusedPosition, padKind, focusedPosition)
{
    registerControls();
    // Publishes states, so the controls have to be registered by now. Without a session it returns
    // at once and the pad starts with no source.
    setFocus (1, 1);

    if (auto* session = Session::getInstance())
        session->addSessionListener (this);
}

FocusedPad::~FocusedPad()
{
    if (auto* session = Session::getInstance())
        session->removeSessionListener (this);

    // Takes this object off the source pad's listeners; otherwise the source would go on calling a
    // deleted listener.
    unfocus();
}

void FocusedPad::registerOwnCommands()
{
    using namespace control;
    using Self = FocusedPad;
    const auto add = [this] (Control* c, int command, const char* id, const char* name, int io) {
        addEngineControl (*this, c, command, id, name, io);
    };

    add (new IntegerMethodValueControl<Self> (this, &Self::setFocusValue, &Self::getFocusValue), focusCommand, "Focus",
         "Focused Pad", ioInOut);
    add (new IntegerMethodValueControl<Self> (this, &Self::setFocusRow, &Self::getFocusRowValue), focusRowCommand, "FocusRow",
         "Focused Pad Row", ioInOut);
    add (new IntegerMethodValueControl<Self> (this, &Self::setFocusColumn, &Self::getFocusColumnValue), focusColumnCommand,
         "FocusColumn", "Focused Pad Column", ioInOut);
    add (new IntegerMethodValueControl<Self> (this, &Self::setSelectedEnvelope, &Self::getSelectedEnvelope),
         selectEnvelopeCommand, "SelectADSR", "Select ADSR Edit Property", ioInOut);
    // handleCommand and getControlValue redirect this command to the selected property of the
    // source pad, so they do not reach this control.
    add (new NormalMethodValueControl<Self> (this, &Self::setActiveEnvelopeValue, &Self::getActiveEnvelopeValue),
         activeEnvelopeCommand, "ActiveADSRProperty", "Active ADSR Edit Property", ioInOut);
    add (new LogicMethodValueControl<Self> (this, &Self::setEditLoopBpmMode, &Self::getEditLoopBpmMode), editLoopBpmCommand,
         "EditLoopBpmMode", "Edit Loop Bpm Mode", ioInOut);
}

//==============================================================================
bool FocusedPad::isSourceRecording() const
{
    if (sourcePad == nullptr)
        return false;

    // A pad waiting to record counts as recording already. Recording of the drumming pads counts
    // only when this object follows the pads of the main grid.
    return sourcePad->getSetting (recordCommand) >= 0.5 || sourcePad->isRecordWaiting()
        || (getKind() == gridPad && sourcePad->getSetting (recordDrumsCommand) >= 0.5);
}

// Moves the focus to a cell counted from 1. Calling it again for the same cell is not a no-op: the
// pad is looked up anew, its states are published and the views are told, which padChanged relies
// on. A locked focus, a missing session, a negative column or a row below 1 leaves everything as
// it was.
void FocusedPad::setFocus (int column1, int row1)
{
    auto* session = Session::getInstance();

    if (focusLocked || column1 < 0 || session == nullptr)
        return;

    const int n = session->getGridSize();
    const bool changed = column1 != focusedColumn || row1 != focusedRow;

    if (row1 < 1)
        return;

    // A recording pad keeps the focus, even against a cell beyond the grid: the drumming presses it
    // records reach it through the focus. Only a refused cell of the grid is told.
    if (changed && isSourceRecording())
    {
        if (column1 <= n && row1 <= n)
            if (auto* asked = session->getGridPad (getKind(), column1 - 1, row1 - 1))
                asked->publishState (focusDeniedCommand, control::ControlValue::trigger());
        return;
    }

    // The pad left behind ends its region editing before the focus lock is taken: it reloads its
    // clip under its own lock, which a pad delivering its clip holds while it tells the focus.
    if (sourcePad != nullptr && changed && editLoopBpmMode)
        setEditLoopBpmMode (false);

    const juce::ScopedLock sl (focusLock);
    auto* previous = sourcePad;
    focusedColumn = column1;
    focusedRow = row1;

    if (previous != nullptr && changed)
        previous->removeListener (this);

    // The coordinates are already updated at this point, so a cell without a pad is remembered but
    // has no source, and isFocusedCell answers false for it.
    sourcePad = session->getGridPad (getKind(), column1 - 1, row1 - 1);

    if (sourcePad == nullptr)
        return;

    publishState (focusCommand, control::ControlValue::integer (getFocusValue()));
    publishSourceStates();

    // Refocusing the same cell with a source in place skips this, as the listener was added the
    // first time.
    if (changed || previous == nullptr)
        sourcePad->addListener (this);
    // Puts the views back to the start, so they do not show the previous pad's position until the
    // new pad reports progress.
    if (changed)
        tellViews ([this] (FocusedPadView& v) { v.playPositionChanged (*this, 0.0); });
    tellViews ([this] (FocusedPadView& v) { v.focusedPadChanged (*this); });
}

PadEnvelope FocusedPad::getSourceEnvelope() const
{
    if (sourcePad == nullptr)
        return PadEnvelope();
    const auto at = [this] (int command) { return (float) sourcePad->getSetting (command); };
    return PadEnvelope (at (startCommand), at (endCommand), at (attackCommand), at (decayCommand), at (sustainCommand),
                        at (releaseCommand));
}

// Writes only the properties that differ, then tells the views once for the whole envelope. The
// comparison is made in float, as getSourceEnvelope reads them, so writing back an unchanged
// envelope sets nothing. An invalid envelope is ignored as a whole.
void FocusedPad::setSourceEnvelope (const PadEnvelope& envelope)
{
    if (sourcePad == nullptr || ! envelope.isValid())
        return;
    for (const auto& [command, value] : { std::pair { startCommand, envelope.start }, { endCommand, envelope.end },
                                          { attackCommand, envelope.attack }, { decayCommand, envelope.decay },
                                          { sustainCommand, envelope.sustain }, { releaseCommand, envelope.release } })
        if ((float) sourcePad->getSetting (command) != value)
            sourcePad->setSetting (command, value);
    tellViews ([this] (FocusedPadView& v) { v.focusedPadChanged (*this); });
}

bool FocusedPad::isSourceEnvelopeEditable() const
{
    auto* session = Session::getInstance();
    // Without a session the feature counts as disabled, and editing then depends on the source pad
    // alone.
    const bool videoProduct = session != nullptr && session->getFeatures().isEnabled ("Calderwave");
    return sourcePad != nullptr && ! videoProduct && ! sourcePad->isSequenceMedia();
}

void FocusedPad::progressChanged (Pad* pad, double position)
{
    // A report from any pad other than the current source is dropped, so a pad just left cannot
    // move the position shown.
    if (pad == sourcePad)
        tellViews ([this, position] (FocusedPadView& v) { v.playPositionChanged (*this, position); });
}

void FocusedPad::mediaChanged (Pad* pad)
{
    if (pad == sourcePad)
        tellViews ([this] (FocusedPadView& v) { v.focusedPadChanged (*this); });
}

void FocusedPad::unfocus()
{
    const juce::ScopedLock sl (focusLock);

    if (sourcePad != nullptr)
        sourcePad->removeListener (this);

    sourcePad = nullptr;
    // Cells count from 1, so 0, 0 matches no cell of the grid. Nothing is published and no view is
    // told.
    focusedColumn = focusedRow = 0;
}

bool FocusedPad::isFocusedCell (int column1, int row1) const
{
    return sourcePad != nullptr && column1 == focusedColumn && row1 == focusedRow;
}

// Needs a source pad; setFocus calls it after its null check and under the focus lock.
void FocusedPad::publishSourceStates()
{
    // The source's outputs as they are now, under this pad's address; read from its table in one pass
    // and posted together, as a new focus republishes the whole table.
    const control::ControlCenter::StateBatch batch;
    const control::FamilyIndex sourceFamily ((std::uint32_t) sourcePad->getFamilyIndex());
    const control::DeviceIndex sourceDevice ((std::uint32_t) sourcePad->getDeviceIndex());

    sourcePad->visitOutputValues ([&] (const control::ControlAddress& address, const control::ControlValue& value) {
        const auto id = address.getControl();

        // The range leaves out the commands this pad answers itself, and the address test leaves
        // out values the source publishes under some other address.
        if (id.get() >= 1 && id.get() < (std::uint32_t) focusCommand && address == control::ControlAddress (sourceFamily, sourceDevice, id))
            publishEngineState (getFamilyIndex(), getDeviceIndex(), (int) id.get(), value);
    });
}

//==============================================================================
bool FocusedPad::forwardedAddress (const control::ControlAddress& address, control::ControlAddress& forwarded) const
{
    const int id = (int) address.getControl().get();

    if ((id >= focusCommand && id != activeEnvelopeCommand) || sourcePad == nullptr)
        return false;

    forwarded = address;
    forwarded.setFamily (control::FamilyIndex ((std::uint32_t) sourcePad->getFamilyIndex()));
    forwarded.setDevice (control::DeviceIndex ((std::uint32_t) sourcePad->getDeviceIndex()));

    if (id == activeEnvelopeCommand)
        forwarded.setControl (control::ControlIndex ((std::uint32_t) (startCommand + selectedEnvelope)));

    return true;
}

bool FocusedPad::handleCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    const int id = (int) command.getAddress().getControl().get();

    if (id >= focusCommand && id != activeEnvelopeCommand)
        return Pad::handleCommand (command, modifiers);

    // Keeps the source pad in place from the address lookup to the last use of sourcePad below.
    const juce::ScopedLock sl (focusLock);
    control::ControlAddress forwarded;

    if (! forwardedAddress (command.getAddress(), forwarded))
        return false;

    auto routed = command;
    routed.setAddress (forwarded);

    if (! sourcePad->handleCommand (routed, modifiers))
        return false;

    // What the timeline shows may have changed: the region, the envelope, the direction, the tempo.
    const auto edited = (int) forwarded.getControl().get();
    // Tests the number after forwarding, so an edit through the active envelope command is
    // recognised as an edit of the property it stands for.
    if ((edited >= startCommand && edited <= resetEnvelopeCommand) || edited == reverseCommand || edited == mediaBpmCommand
        || edited == mediaBeatsCommand)
        tellViews ([this] (FocusedPadView& v) { v.focusedPadChanged (*this); });

    control::ControlValue value;
    // The value is read back from the source, so what is published is what the pad holds now,
    // which need not be what was sent. It goes out under the number the caller used. Triggers
    // publish nothing here.
    if (command.getAction().getType() != control::ControlAction::triggerType && sourcePad->getControlValue (forwarded, value))
        publishEngineState (getFamilyIndex(), getDeviceIndex(), id, value);

    return true;
}

bool FocusedPad::getControlValue (const control::ControlAddress& address, control::ControlValue& value)
{
    const int id = (int) address.getControl().get();

    if (id >= focusCommand && id != activeEnvelopeCommand)
        return Pad::getControlValue (address, value);

    const juce::ScopedLock sl (focusLock);
    control::ControlAddress forwarded;
    return forwardedAddress (address, forwarded) && sourcePad->getControlValue (forwarded, value);
}

void FocusedPad::padChanged (Pad*, int column1, int row1)
{
    // The cell equals the focused one, so setFocus sees no change of focus and a recording source
    // does not hold it back.
    if (column1 == focusedColumn && row1 == focusedRow)
        setFocus (column1, row1);
}

//==============================================================================
void FocusedPad::setFocusValue (int packed)
{
    // The column is in the upper 16 bits and the row in the lower: 196610 is 3 * 65536 + 2, so
    // column 3, row 2. The unsigned shift keeps a negative number from giving a negative column.
    setFocus ((int) ((std::uint32_t) packed >> 16), packed & 0xffff);
}

void FocusedPad::setFocusRow (int row1)
{
    auto* session = Session::getInstance();
    const int rows = session != nullptr ? session->getRowCount() : 0;

    // Stepping past either end comes round: with 8 rows, row 9 becomes 1 and row 0 becomes 8. Zero
    // rows would divide by zero in wrap, so nothing happens then.
    if (rows > 0)
        setFocus (focusedColumn, focused_pad::wrap (row1, rows));
}

void FocusedPad::setFocusColumn (int column1)
{
    auto* session = Session::getInstance();
    const int columns = session != nullptr ? session->getColumnCount() : 0;

    if (columns > 0)
        setFocus (focused_pad::wrap (column1, columns), focusedRow);
}

void FocusedPad::setSelectedEnvelope (int property)
{
    // One step below 0 or above 5 comes round: -1 becomes 5 and 6 becomes 0. Lower values are not
    // wrapped fully: -8 becomes -2, which the limit below turns into 0.
    if (property < 0)
        property += 6;
    if (property >= 6)
        property %= 6;

    property = juce::jlimit (0, 5, property);

    if (property == selectedEnvelope)
        return;

    selectedEnvelope = property;
    publishState (selectEnvelopeCommand, control::ControlValue::integer (selectedEnvelope));
    // The active envelope command now stands for another property, so its value is published anew
    // although no setting changed.
    publishState (activeEnvelopeCommand, control::ControlValue::normal (getActiveEnvelopeValue()));
    tellViews ([this, property] (FocusedPadView& v) { v.selectedPropertyChanged (*this, property); });
}

void FocusedPad::setActiveEnvelopeValue (double value)
{
    if (sourcePad != nullptr)
        sourcePad->setSettingFromControl (startCommand + selectedEnvelope, value);
}

double FocusedPad::getActiveEnvelopeValue()
{
    // Without a source the value reads as 0, which is also what setSelectedEnvelope then
    // publishes.
    return sourcePad != nullptr ? sourcePad->getSetting (startCommand + selectedEnvelope) : 0.0;
}

void FocusedPad::setEditLoopBpmMode (bool on)
{
    if (on == editLoopBpmMode)
        return;

    // Set before the source pad is told, so code that asks for the mode during that call gets the
    // new one. Without a source the mode still switches and is published.
    editLoopBpmMode = on;
    if (sourcePad != nullptr)
        sourcePad->setRegionMode (on);
    publishState (editLoopBpmCommand, control::ControlValue::logic (on));
    tellViews ([this, on] (FocusedPadView& v) { v.editLoopBpmModeChanged (*this, on); });
}

} // namespace marlowfen_engine
