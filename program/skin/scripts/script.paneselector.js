// The drawer and the side panes it opens beside the grid.

var sidePanes = { collection: 'collectionPane', recordings: 'recordingsPane' };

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
