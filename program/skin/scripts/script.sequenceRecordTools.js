// The focused pad's record tools: what the record switch waits for before a take starts.

var recordWaiting = false, recordBeatsLeft = -1;

/** While a take waits for the pad's quantise point: the beats left when the quantise is a beat or
    more (the pad counts them down), else only that it waits. Nothing otherwise. */
function recordCountDownText ()
{
    if (! recordWaiting)
        return '';
    if (recordBeatsLeft === 1)
        return 'Starts on the next beat';
    return recordBeatsLeft > 1 ? 'Starts in ' + recordBeatsLeft + ' beats' : 'Starts on the quantise';
}

function showRecordCountDown () { getComponent ('padRecordCountDown').text = recordCountDownText (); }

function onRecordWait (alias, waiting)
{
    recordWaiting = waiting === true || Number (waiting) >= 0.5;
    showRecordCountDown ();
}

function onRecordBeatCountDown (alias, beats)
{
    var n = Number (beats);
    recordBeatsLeft = isFinite (n) ? Math.floor (n) : -1;
    showRecordCountDown ();
}

registerCommandHandler ('fam(FocusedPad)[0x1].RecordWait', 'onRecordWait');
registerCommandHandler ('fam(FocusedPad)[0x1].RecordBeatCountDown', 'onRecordBeatCountDown');
