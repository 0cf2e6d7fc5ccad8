// The Recordings pane: the library's takes, newest first, one line each, as the program lists
// them. The list is read again while the pane shows, so a take just stopped appears in it. A
// take's row, double-clicked, opens that take's details.

var recordingsUri = 'data://sessionRecordings';
var takeRowCount = 12;
var takesTimer = null;
var takesShown = false;
var listedTakes = null;
var listedTakeIds = [];

function takeRowId (index) { return 'take_' + index; }

/** The rows show the list's lines; the pane is laid out again only when they changed. */
function refreshTakes ()
{
    var lines = [], ids = [];
    for (var i = 0; i < takeRowCount; ++i)
    {
        // The program rebuilds its list whenever the library's takes change: an id read again
        // that differs says the line between came from another list, so the rows wait for the
        // next look rather than open another take than the one they show.
        var id = getDataSourceStringAt (recordingsUri, i, 'id');
        var line = getDataSourceStringAt (recordingsUri, i);
        if (getDataSourceStringAt (recordingsUri, i, 'id') !== id)
            return;
        lines.push (typeof line === 'string' ? line : '');
        ids.push (id);
    }
    var listed = lines.join ('\n') + '\n' + ids.join (',');
    if (listedTakes !== null && listed === listedTakes)
        return;
    listedTakes = listed;
    listedTakeIds = ids;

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

/** A take's row, double-clicked: the library opens the details of the take the row shows. */
function showTakeDetails (row)
{
    if (listedTakeIds[row])
        dispatchStringControl ('fam(Collection)[0x1].ShowRecordDetails', listedTakeIds[row]);
}
