/*
 * Registers one row of pads as a switch with the control centre and, if there is one, the device
 * mapper, then turns a press into presses on single pads. The pads come in through addPad as plain
 * pointers that this code never deletes, so they must outlive their use here. The reported state
 * and the press rest on the same two tests, takesPart and isHeadedForPlaying, which keeps both in
 * step.
 */
#include "engine/session/PadLine.h"

#include "control/ControlCenter.h"
#include "control/MethodControls.h"
#include "engine/EngineControls.h"
#include "engine/pads/PadAudioProcessor.h"
#include "engine/session/DeviceMapper.h"
#include "engine/session/Session.h"

namespace marlowfen_engine
{

PadLine::PadLine (DeviceMapper* mapper, int index) : lineIndex (index)
{
    using namespace control;
    setFamily (FamilyIndex ((std::uint32_t) family), DeviceIndex ((std::uint32_t) (lineIndex + 1)), "Line");
    addEngineControl (*this, new LogicMethodValueControl<PadLine> (this, &PadLine::setLineState, &PadLine::isLineActive),
                      lineStateCommand, "LineState", "Line State", ioInOut);

    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);

    if (mapper != nullptr)
        mapper->addControllable (this, (std::uint8_t) family, (std::uint8_t) (lineIndex + 1));
}

void PadLine::addPad (Pad* pad)
{
    if (pad != nullptr)
        pads.push_back (pad);
}

bool PadLine::isHeadedForPlaying (const Pad& pad)
{
    auto& p = const_cast<Pad&> (pad);
    // A pending change outweighs the present state: a playing pad with a stop waiting does not
    // count as headed for playing, while a silent one with a start waiting does.
    const bool waitingToStart = p.isQuantizePending() && p.getRequestedPlayState() == 1;
    return waitingToStart || (p.isPlaying() && ! p.isQuantizePending());
}

bool PadLine::takesPart (Pad& pad)
{
    // An empty cell can never play: counting it would leave a line with a gap impossible to stop.
    return pad.getPlayModeId() != PadAudioProcessor::holdLoopMode && pad.getPadState() != Pad::empty;
}

bool PadLine::isLineActive()
{
    for (auto* pad : pads)
        if (takesPart (*pad) && ! isHeadedForPlaying (*pad))
            return false;

    return true;
}

void PadLine::setLineState (bool on)
{
    auto* session = Session::getInstance();

    if (! on || session == nullptr || ! session->canTriggerFromFocusedPad())
        return;

    // Read once before the loop, because the presses change the answer. With two pads playing and
    // a third stopped it is false, so only the third is pressed; with three playing it is true and
    // each is pressed.
    const bool all = isLineActive();
    auto* focused = ! pads.empty() && session->getColumnCount() > 0 ? session->getFocusedPad (pads.front()->getKind()) : nullptr;

    if (focused != nullptr)
        focused->setFocusLocked (true);

    // The pads started here start the clock together, once all of them have been asked.
    session->setClockStartDeferred (true);

    for (auto* pad : pads)
    {
        if (! takesPart (*pad) || isHeadedForPlaying (*pad) != all)
            continue;

        pad->dropPendingRequest();
        pad->setState (true);
        pad->setState (false);
    }

    if (focused != nullptr)
    {
        focused->setFocusLocked (false);
        session->focusCell (focused->getKind(), 1, lineIndex + 1);
    }

    session->setClockStartDeferred (false);
}

} // namespace marlowfen_engine
