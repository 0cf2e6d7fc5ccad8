// The FX pane: its fields send their commands themselves.

/** The loop roll repeats a length of its own, which the switch alone leaves at none (and switching
    it off forgets): each press of the switch gives it a quarter beat. */
function rollAQuarterBeat ()
{
    dispatchNormalControl ('fam(FocusedFx)[0x1].RollLength', 0.25);
}
