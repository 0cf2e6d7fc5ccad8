// The performer's screen: pad looks follow the engine's states, panes open and close, and the
// commands that need more than one control (a column's stop) are made here from single ones.

var columnCount = 8, rowCount = 8;
var padStates = [];
var padTints = [];
var blinkOn = true;
var stateClasses = 'empty loaded queued playing blinkOff';
var tintClasses = 'tint0 tint1 tint2 tint3 tint4 tint5 tint6 tint7';
var sidePanes = { collection: 'collectionPane', recordings: 'recordingsPane' };

function padId (column, row) { return 'padFace_' + column + '_' + row; }
function padAlias (column, row, command) { return 'fam(PadColumn' + (column + 1) + ')[0x' + (row + 1).toString (16) + '].' + command; }

/** Column and row of a pad alias, or null for any other text. */
function padOfAlias (alias)
{
    var match = /^fam\(PadColumn(\d+)\)\[0x([0-9a-fA-F]+)\]\./.exec (alias);
    if (match === null)
        return null;
    var column = parseInt (match[1], 10) - 1, row = parseInt (match[2], 16) - 1;
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount ? { column: column, row: row } : null;
}

var stateNames = [ 'empty', 'loaded', 'queued', 'playing' ];

/** The pad's classes in the order that lets the state win over the tint: empty pads stay dim
    whatever colour they were given. */
function restylePad (column, row)
{
    var state = padStates[column][row];
    var added = (state > 0 ? 'tint' + padTints[column][row] + ' ' : '') + stateNames[state];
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

function showOnly (paneId)
{
    for (var name in sidePanes)
        if (sidePanes[name] !== paneId)
            addClass (sidePanes[name], 'hidden', false);
    if (paneId !== null)
        removeClass (paneId, 'hidden', false);
    updateLayout ('content');
}

function showPane (name)
{
    var paneId = sidePanes[name] || null;
    showOnly (paneId !== null && hasClass (paneId, 'hidden') ? paneId : null);
}

function toggleDrawer ()
{
    hasClass ('drawer', 'hidden') ? removeClass ('drawer', 'hidden') : addClass ('drawer', 'hidden');
}

function showEditorTab (name)
{
    var tabs = [ 'quick', 'basic', 'advanced', 'record' ];
    for (var i = 0; i < tabs.length; ++i)
    {
        var title = tabs[i].charAt (0).toUpperCase() + tabs[i].slice (1);
        var shown = tabs[i] === name;
        shown ? removeClass ('tabBody' + title, 'hidden', false) : addClass ('tabBody' + title, 'hidden', false);
        setComponentsActive ('tab' + title, shown);
    }
    updateLayout ('editorPane');
}

/** Selecting the pad makes it the focused pad, whose commands the editor shows. */
function editPad (column, row)
{
    dispatchTriggerControl (padAlias (column, row, 'Select'));
    removeClass ('editorPane', 'hidden');
    showEditorTab ('quick');
}

function closeEditor ()
{
    addClass ('editorPane', 'hidden');
}

function openPreferences () { dispatchLogicControl ('fam(Session)[0x1].ShowPrefs', true); }
function openStore () { dispatchLogicControl ('fam(Session)[0x1].ShowStore', true); }
function toggleAutopilot () { toggleLogicControl ('fam(Session)[0x1].StartStopAutopilot'); }
function stopAllPads () { dispatchTriggerControl ('fam(Session)[0x1].AllStop'); }

for (var column = 0; column < columnCount; ++column)
{
    padStates.push ([]);
    padTints.push ([]);
    for (var row = 0; row < rowCount; ++row)
    {
        padStates[column].push (0);
        padTints[column].push (0);
        registerCommandHandler (padAlias (column, row, 'PadState'), 'onPadState');
        registerCommandHandler (padAlias (column, row, 'ColorId'), 'onPadColour');
    }
}

setTimeout (blinkQueuedPads, 300);

/** The media field's text, when the performer submits it, becomes the focused pad's media. */
function loadFocusedPadMedia (path)
{
    if (typeof path === 'string' && path.length > 0)
        dispatchStringControl ('fam(FocusedPad)[0x1].MediaPath', path);
}

/** While a recording runs its time shows in the warning colour. */
function onRecordState (alias, state)
{
    state === 1 ? addClass ('recordTime', 'recording', false) : removeClass ('recordTime', 'recording', false);
}

registerCommandHandler ('fam(Recorder)[0x1].RecordState', 'onRecordState');
