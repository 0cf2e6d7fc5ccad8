// The Recordings pane: the library's takes, newest first, one line each, as the program lists
// them, a page of rows at a time: Older and Newer turn the pages, the newest takes on the first.
// The list is read again while the pane shows, so a take just stopped appears in it. A take's
// row, double-clicked, opens that take's details; clicked, it is chosen, and "Delete take" has the
// library remove it, after asking.

var recordingsUri = 'data://sessionRecordings';
var takeRowCount = 12;
var takesTimer = null;
var takesShown = false;
var listedTakes = null;
var listedTakeIds = [];
var takesPage = 0;
var chosenTakeId = '';

function takeRowId (index) { return 'take_' + index; }

/** The rows show the lines of the page; the pane is laid out again only when they changed. A
    page left empty (its takes deleted) gives way to the last page that still has some. */
function refreshTakes ()
{
    while (takesPage > 0 && ! getDataSourceStringAt (recordingsUri, takesPage * takeRowCount, 'id'))
        --takesPage;

    var first = takesPage * takeRowCount;
    var lines = [], ids = [];
    for (var i = first; i < first + takeRowCount; ++i)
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
    // One more id read tells whether an older page follows.
    var hasOlder = !! getDataSourceStringAt (recordingsUri, first + takeRowCount, 'id');
    var listed = takesPage + '\n' + hasOlder + '\n' + lines.join ('\n') + '\n' + ids.join (',');
    if (listedTakes !== null && listed === listedTakes)
        return;
    listedTakes = listed;
    listedTakeIds = ids;
    // A chosen take no longer on the page (deleted, or the page turned) is chosen no more.
    if (ids.indexOf (chosenTakeId) < 0)
        chosenTakeId = '';
    markChosenTake ();

    for (var row = 0; row < takeRowCount; ++row)
    {
        if (lines[row].length > 0)
            setTemplateArgument (takeRowId (row), 'take', lines[row]);
        lines[row].length > 0 ? removeClass (takeRowId (row), 'hidden', false) : addClass (takeRowId (row), 'hidden', false);
    }
    lines[0].length > 0 ? addClass ('noTakes', 'hidden', false) : removeClass ('noTakes', 'hidden', false);
    takesPage > 0 || hasOlder ? removeClass ('takePages', 'hidden', false) : addClass ('takePages', 'hidden', false);
    var shown = ids.filter (function (id) { return !! id; }).length;
    setTemplateArgument ('takesRange', 'range', shown > 0 ? (first + 1) + '\u2013' + (first + shown) : '');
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

/** Older (+1) or Newer (-1): the next page of takes, where there is one. */
function turnTakesPage (step)
{
    var page = takesPage + step;
    if (page < 0 || (step > 0 && ! getDataSourceStringAt (recordingsUri, page * takeRowCount, 'id')))
        return;
    takesPage = page;
    refreshTakes ();
}

/** A take's row, double-clicked: the library opens the details of the take the row shows. */
function showTakeDetails (row)
{
    if (listedTakeIds[row])
        dispatchStringControl ('fam(Collection)[0x1].ShowRecordDetails', listedTakeIds[row]);
}

/** The chosen take's row looks chosen, and "Delete take" shows while one is; the caller lays the
    pane out again. */
function markChosenTake ()
{
    for (var row = 0; row < takeRowCount; ++row)
        chosenTakeId && listedTakeIds[row] === chosenTakeId ? addClass (takeRowId (row), 'chosenTake', false)
                                                           : removeClass (takeRowId (row), 'chosenTake', false);
    chosenTakeId ? removeClass ('takeActions', 'hidden', false) : addClass ('takeActions', 'hidden', false);
}

/** A take's row, clicked: the take "Delete take" removes. */
function chooseTake (row)
{
    if (! listedTakeIds[row])
        return;
    chosenTakeId = listedTakeIds[row];
    markChosenTake ();
    updateLayout ('recordingsPane');
}

/** The library asks whether to delete the chosen take, and on OK removes its row, its artwork and
    its file; the list, read again, no longer shows it. */
function deleteChosenTake ()
{
    if (chosenTakeId)
        dispatchIntegerControl ('fam(Collection)[0x1].DeleteSessionRecorging', parseInt (chosenTakeId, 10));
}
