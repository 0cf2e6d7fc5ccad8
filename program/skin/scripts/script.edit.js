// The pad editor: the focused pad's commands on four tabs.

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
    getComponent ('editorTitle').text = 'Pad ' + (column + 1) + '.' + (row + 1);
    makeRoomForEditor ();
    removeClass ('editorPane', 'hidden');
    showEditorTab ('quick');
}

function closeEditor ()
{
    addClass ('editorPane', 'hidden');
    editorClosed ();
}

/** The media field's text, when the performer submits it, becomes the focused pad's media. */
function loadFocusedPadMedia (path)
{
    if (typeof path === 'string' && path.length > 0)
        dispatchStringControl ('fam(FocusedPad)[0x1].MediaPath', path);
}

/** The focused pad's quantise: -1 follows the pack's, 0 starts at once, else a length in beats
    (the toolbar's table). */
function setPadQuantise (beats) { dispatchRealControl ('fam(FocusedPad)[0x1].QuantizeValue', beats); }

function onPadQuantise (alias, beats)
{
    var known = quantiseOptionOf (beats);
    var option = beats < 0 ? 1 : (known > 0 ? known + 1 : 0);
    invokeMethod ('padQuantise', 'setSelectedIdWithoutChangeMessage', String (option));
}

registerCommandHandler ('fam(FocusedPad)[0x1].QuantizeValue', 'onPadQuantise');
