#pragma once

#include "engine/pads/PadEnvelope.h"
#include "engine/session/FocusedPadView.h"
#include "engine/session/Pad.h"
#include "engine/session/SessionListener.h"

namespace marlowfen_engine
{

/** The pad the editing panels talk to: it stands for the grid pad at the focused cell and hands the
    pad commands addressed to it on to that pad, publishing what they change under its own address
    too. Its own commands move the focus and choose the envelope property being edited.
    Message thread; the focus lock orders forwarded commands against focus changes. */
class FocusedPad : public Pad,
                   public SessionListener,
                   public Pad::Listener
{
public:
    enum FocusCommand { focusCommand = 115, focusRowCommand = 116, focusColumnCommand = 117, selectEnvelopeCommand = 118,
                        activeEnvelopeCommand = 119, editLoopBpmCommand = 120 };

    /** Kind 0 follows the main grid, 1 the drumming grid; focuses cell (1, 1). */
    FocusedPad (DeviceMapper* mapper, int kind);
    ~FocusedPad() override;

    /** Columns and rows from 1; refused while locked, and while the focused pad records (then the pad
        asked for publishes FocusChangeDenied). */
    void setFocus (int column1, int row1);
    void unfocus();
    bool isFocusedCell (int column1, int row1) const;
    void setFocusLocked (bool locked) noexcept { focusLocked = locked; }
    bool isFocusLocked() const noexcept { return focusLocked; }
    Pad* getSourcePad() const noexcept { return sourcePad; }
    int getFocusedColumn() const noexcept { return focusedColumn; }
    int getFocusedRow() const noexcept { return focusedRow; }
    /** Whether the source pad records or waits to. */
    bool isSourceRecording() const;

    /** The views are not owned; each is told until it is removed. */
    void addView (FocusedPadView* view) { views.addIfNotAlreadyThere (view); }
    void removeView (FocusedPadView* view) { views.removeFirstMatchingValue (view); }
    int getSelectedEnvelope() { return selectedEnvelope; }
    /** Selects the envelope property being edited (0 start, 1 end, 2 attack, 3 decay, 4 sustain, 5 release). */
    void selectEnvelopeProperty (int property) { setSelectedEnvelope (property); }
    bool isEditLoopBpmMode() const noexcept { return editLoopBpmMode; }
    /** The source pad's envelope in relative form; the default one without a source. */
    PadEnvelope getSourceEnvelope() const;
    /** Gives the source pad the envelope (relative form). */
    void setSourceEnvelope (const PadEnvelope& envelope);
    /** Whether the envelope may be edited: not in the video product, nor for a recorded sequence. */
    bool isSourceEnvelopeEditable() const;

    bool handleCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool getControlValue (const control::ControlAddress& address, control::ControlValue& value) override;

    void padChanged (Pad* pad, int column1, int row1) override;
    void gridSizeChanged (int, int) override {}
    void progressChanged (Pad* pad, double position) override;
    void mediaChanged (Pad* pad) override;

private:
    juce::CriticalSection focusLock;
    Pad* sourcePad = nullptr;
    int focusedColumn = 0, focusedRow = 0, selectedEnvelope = 0;
    bool focusLocked = false, editLoopBpmMode = false;
    juce::Array<FocusedPadView*> views;

    void registerOwnCommands() override;
    /** The address a command to this pad has on the source pad; false when it is not forwarded. */
    bool forwardedAddress (const control::ControlAddress& address, control::ControlAddress& forwarded) const;
    void publishSourceStates();
    template <typename Call>
    void tellViews (Call&& call);

    void setFocusValue (int packed);
    int getFocusValue() { return focusedColumn * 65536 + focusedRow; }
    void setFocusRow (int row1);
    int getFocusRowValue() { return focusedRow; }
    void setFocusColumn (int column1);
    int getFocusColumnValue() { return focusedColumn; }
    void setSelectedEnvelope (int property);
    void setActiveEnvelopeValue (double value);
    double getActiveEnvelopeValue();
    void setEditLoopBpmMode (bool on);
    bool getEditLoopBpmMode() { return editLoopBpmMode; }
};

} // namespace marlowfen_engine
