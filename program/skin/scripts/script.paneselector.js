// The drawer and the side panes it opens beside the grid.

var sidePanes = { collection: 'collectionPane', recordings: 'recordingsPane', video: 'videoPane', fx: 'fxPane' };

/** The narrowest the grid and mixer may be: eight mixer strips of 106 pixels (meter, fader and
    buttons side by side) and the sampler's margins. Narrower, the column names shorten and the
    strips are cut. The side panes and the pad editor have fixed widths (their styles'). */
var samplerMinimumWidth = 8 * 106 + 20, sidePaneWidth = 280, editorPaneWidth = 300;
/** The side pane the pad editor took the place of, shown again when the editor closes. */
var paneUnderEditor = null;

function showOnly (paneId)
{
    for (var name in sidePanes)
        if (sidePanes[name] !== paneId)
            addClass (sidePanes[name], 'hidden', false);
    if (paneId !== null)
        removeClass (paneId, 'hidden', false);
    updateLayout ('content');
    recordingsPaneShown (paneId === sidePanes.recordings);
}

function shownSidePane ()
{
    for (var name in sidePanes)
        if (! hasClass (sidePanes[name], 'hidden'))
            return sidePanes[name];
    return null;
}

/** Whether the sampler keeps its minimum width beside the drawer, a side pane and the pad editor. */
function roomForPaneAndEditor ()
{
    var drawerWidth = hasClass ('drawer', 'hidden') ? 0 : getComponent ('drawer').width;
    return getComponent ('content').width - drawerWidth - sidePaneWidth - editorPaneWidth >= samplerMinimumWidth;
}

/** A side pane the performer asks for; where it leaves no room for the pad editor, it takes the editor's place. */
function showChosenPane (paneId)
{
    paneUnderEditor = null;
    if (paneId !== null && ! hasClass ('editorPane', 'hidden') && ! roomForPaneAndEditor ())
        addClass ('editorPane', 'hidden', false);
    showOnly (paneId);
}

function showPane (name)
{
    var paneId = sidePanes[name] || null;
    showChosenPane (paneId !== null && hasClass (paneId, 'hidden') ? paneId : null);
}

/** The pad editor opens: where there is no room for it beside the side pane, it takes the pane's place. */
function makeRoomForEditor ()
{
    var pane = shownSidePane ();
    if (pane !== null && ! roomForPaneAndEditor ())
    {
        paneUnderEditor = pane;
        showOnly (null);
    }
}

/** The pad editor closed: the side pane whose place it took comes back. */
function editorClosed ()
{
    var pane = paneUnderEditor;
    paneUnderEditor = null;
    if (pane !== null && shownSidePane () === null)
        showOnly (pane);
}

function toggleDrawer ()
{
    hasClass ('drawer', 'hidden') ? removeClass ('drawer', 'hidden') : addClass ('drawer', 'hidden');
}

/** A column's FX button: the FX pane shows that column's place (0 is the master's). */
function editColumnFx (place)
{
    dispatchIntegerControl ('fam(FocusedFx)[0x1].Focus', place);
    showChosenPane (sidePanes.fx);
}
