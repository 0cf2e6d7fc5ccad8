// The Recordings pane: the library's takes, newest first, one line each, as the program lists
// them. The list is read again while the pane shows, so a take just stopped appears in it.

var recordingsUri = 'data://sessionRecordings';
var takeRowCount = 12;
var takesTimer = null;
var takesShown = false;
var listedTakes = null;

function takeRowId (index) { return 'take_' + index; }

/** The rows show the list's lines; the pane is laid out again only when they changed. */
function refreshTakes ()
{
    var lines = [];
    for (var i = 0; i < takeRowCount; ++i)
    {
        var line = getDataSourceStringAt (recordingsUri, i);
        lines.push (typeof line === 'string' ? line : '');
    }
    if (listedTakes !== null && lines.join ('\n') === listedTakes)
        return;
    listedTakes = lines.join ('\n');

    for (var row = 0; row < takeRowCount; ++row)
    {
        if (lines[row].length > 0)
            setTemplateArgument (takeRowId (row), 'take', lines[row]);
        lines[row].length > 0 ? removeClass (takeRowId (row), 'hidden', false) : addClass (takeRowId (row), 'hidden', false);
    }
    lines[0].length > 0 ? addClass ('noTakes', 'hidden', false) : removeClass ('noTakes', 'hidden', false);
    updateLayout ('recordingsPane');
}

function watchTakes ()
{
    takesTimer = null;
    if (! takesShown)
        return;
    refreshTakes ();
    takesTimer = setTimeout (watchTakes, 1000);
}

/** Told by the pane selector whether the Recordings pane shows now. */
function recordingsPaneShown (shown)
{
    takesShown = shown;
    if (shown && takesTimer === null)
        watchTakes ();
}
