// The toolbar's looks that follow more than one state.

/** While a recording runs its time shows in the warning colour. */
function onRecordState (alias, state)
{
    state === 1 ? addClass ('recordTime', 'recording', false) : removeClass ('recordTime', 'recording', false);
}

registerCommandHandler ('fam(Recorder)[0x1].RecordState', 'onRecordState');

// The tempo, typed: a number the beat clock takes (it keeps it within its range); anything else
// puts the tempo that plays back in the field. Either way the keyboard goes back to the pads.
var shownTempo = 120;

function onTempo (alias, bpm)
{
    // Real states reach scripts as text.
    var value = parseFloat (bpm);
    if (isFinite (value))
        shownTempo = value;
}

function giveTempoBack ()
{
    getComponent ('tempo').text = shownTempo.toFixed (2);
    giveAwayFocus ();
}

function setTypedTempo (text)
{
    var bpm = parseFloat (text);
    if (isFinite (bpm) && bpm > 0)
        dispatchRealControl ('fam(BeatClock)[0x1].BPM', bpm);
    giveTempoBack ();
}

registerCommandHandler ('fam(BeatClock)[0x1].BPM', 'onTempo');

// The pack's quantise, as a length in beats; the selector shows the length the pack keeps.
var quantiseLengths = [ 0, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 32 ];

function quantiseOptionOf (beats)
{
    for (var i = 0; i < quantiseLengths.length; ++i)
        if (Math.abs (quantiseLengths[i] - beats) < 0.001)
            return i + 1;
    return 0;
}

function setPackQuantise (beats) { dispatchRealControl ('fam(Session)[0x1].QuantizeValue', beats); }

function onPackQuantise (alias, beats)
{
    invokeMethod ('quantise', 'setSelectedIdWithoutChangeMessage', String (quantiseOptionOf (beats)));
}

registerCommandHandler ('fam(Session)[0x1].QuantizeValue', 'onPackQuantise');

/** The word that no sound card is open shows while the program tries the chosen one again. Hidden,
    it was never laid out: the change of class lays the toolbar out again. */
function onSoundCardWait (alias, waiting)
{
    waiting ? removeClass ('soundCardWait', 'hidden') : addClass ('soundCardWait', 'hidden');
}

registerCommandHandler ('fam(Session)[0x1].WaitingForSoundCard', 'onSoundCardWait');

// The Link button shows only while the performer asks for it in the Preferences. The setting's
// value comes as the handler is registered, and with each change.
function onLinkButtonSetting (key, shown)
{
    getComponent ('linkGroup').visible = shown === true;
}

registerSettingHandler ('Display Ableton Link button', 'onLinkButtonSetting');
