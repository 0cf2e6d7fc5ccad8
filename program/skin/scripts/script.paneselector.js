// The drawer and the side panes it opens beside the grid.

var sidePanes = { collection: 'collectionPane', recordings: 'recordingsPane', video: 'videoPane', fx: 'fxPane' };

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

function showPane (name)
{
    var paneId = sidePanes[name] || null;
    showOnly (paneId !== null && hasClass (paneId, 'hidden') ? paneId : null);
}

function toggleDrawer ()
{
    hasClass ('drawer', 'hidden') ? removeClass ('drawer', 'hidden') : addClass ('drawer', 'hidden');
}

/** A column's FX button: the FX pane shows that column's place (0 is the master's). */
function editColumnFx (place)
{
    dispatchIntegerControl ('fam(FocusedFx)[0x1].Focus', place);
    showOnly (sidePanes.fx);
}
