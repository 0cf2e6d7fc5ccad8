// The pads' looks follow the engine's states: empty, loaded, queued (blinking until its beat) and
// playing, in the pad's colour, and a pad whose media cannot be played says so on its face; a
// column's stop is made here from its pads' own commands.

var padStates = [];
var padTints = [];
var padErrors = [];
var blinkOn = true;
var stateClasses = 'empty loaded queued playing blinkOff failed';
var tintClasses = 'tint0 tint1 tint2 tint3 tint4 tint5 tint6 tint7';
var stateNames = [ 'empty', 'loaded', 'queued', 'playing' ];

/** The pad's classes in the order that lets the tint win over the state's plain face: a pad
    with media shows its colour whether it rests, waits or plays; empty pads stay dim whatever
    colour they were given. */
function restylePad (column, row)
{
    var state = padStates[column][row];
    var added = stateNames[state] + (state > 0 ? ' tint' + padTints[column][row] : '')
              + (padErrors[column][row].length > 0 ? ' failed' : '');
    modifyClasses (padId (column, row), stateClasses + ' ' + tintClasses, added, false);
}

function onPadState (alias, state)
{
    var pad = padOfAlias (alias);
    if (pad === null || ! (state >= 0 && state <= 3))
        return;
    padStates[pad.column][pad.row] = state;
    restylePad (pad.column, pad.row);
}

function onPadColour (alias, colourId)
{
    var pad = padOfAlias (alias);
    if (pad === null || ! isFinite (colourId))
        return;
    padTints[pad.column][pad.row] = ((colourId % 8) + 8) % 8;
    restylePad (pad.column, pad.row);
}

/** Why the pad's media cannot be played ("MediaError"), empty once it can: the face shows a short
    word under the media's name in place of its progress line, and the reason is the pad's tooltip
    (the notification bar tells it too). */
function onPadMediaError (alias, why)
{
    var pad = padOfAlias (alias);
    if (pad === null)
        return;
    var text = typeof why === 'string' ? why.trim () : '';
    padErrors[pad.column][pad.row] = text;
    getComponent (padId (pad.column, pad.row)).text = text.length > 0 ? "Can't play" : '';
    getComponent ('pad_' + pad.column + '_' + pad.row).tooltip = text;
    // The word takes the place of the progress line, which a failed pad has nothing to show in.
    getComponent ('padProgress_' + pad.column + '_' + pad.row).visible = text.length === 0;
    restylePad (pad.column, pad.row);
}

/** Queued pads blink until their beat: the state handler takes the class away when they start. */
function blinkQueuedPads ()
{
    blinkOn = ! blinkOn;
    for (var column = 0; column < columnCount; ++column)
        for (var row = 0; row < rowCount; ++row)
            if (padStates[column][row] === 2)
                blinkOn ? removeClass (padId (column, row), 'blinkOff', false) : addClass (padId (column, row), 'blinkOff', false);
    setTimeout (blinkQueuedPads, 300);
}

/** A press and a release of each pad of the column that plays or waits to: the engine turns them off. */
function stopColumn (column)
{
    for (var row = 0; row < rowCount; ++row)
    {
        if (padStates[column][row] < 2)
            continue;
        dispatchLogicControl (padAlias (column, row, 'State'), true);
        dispatchLogicControl (padAlias (column, row, 'State'), false);
    }
}

/** What the collection's browsers drag: the library's a table, "|" and the ids of the chosen
    rows; the folders' "filesystem", "|" and the full path of the chosen file. A pad takes one track
    of the library, or one file, which becomes a track of the library as the pad imports it (the
    pad checks that the path names a file it can read). */
function isLibraryTrack (description)
{
    return typeof description === 'string' && (/^sampleTracks\|\d+$/.test (description) || /^filesystem\|\//.test (description));
}

/** The handler a pad names for a drop: a global function of its own, since a handler gets only
    the dragged description. */
function makeDropHandler (column, row)
{
    return function (description)
    {
        if (isLibraryTrack (description))
            dispatchStringControl (padAlias (column, row, 'MediaId'), description);
    };
}

for (var column = 0; column < columnCount; ++column)
{
    padStates.push ([]);
    padTints.push ([]);
    padErrors.push ([]);
    for (var row = 0; row < rowCount; ++row)
    {
        padStates[column].push (0);
        padTints[column].push (0);
        padErrors[column].push ('');
        registerCommandHandler (padAlias (column, row, 'PadState'), 'onPadState');
        registerCommandHandler (padAlias (column, row, 'ColorId'), 'onPadColour');
        registerCommandHandler (padAlias (column, row, 'MediaError'), 'onPadMediaError');
        this['dropOnPad_' + column + '_' + row] = makeDropHandler (column, row);
    }
}

setTimeout (blinkQueuedPads, 300);
