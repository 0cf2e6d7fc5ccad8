// The pad editor: the focused pad's commands on four tabs.

var editorTabs = [ 'quick', 'basic', 'advanced', 'record', 'video' ];
var shownEditorTab = 'quick';

function tabTitle (name) { return name.charAt (0).toUpperCase() + name.slice (1); }

function showEditorTab (name)
{
    shownEditorTab = name;
    for (var i = 0; i < editorTabs.length; ++i)
    {
        var title = tabTitle (editorTabs[i]);
        var shown = editorTabs[i] === name;
        shown ? removeClass ('tabBody' + title, 'hidden', false) : addClass ('tabBody' + title, 'hidden', false);
        setComponentsActive ('tab' + title, shown);
    }
    updateLayout ('editorPane');
}

/** The media types that show a picture (the library's numbers): video, live input, picture and
    generator. Only they have a Video tab; the tabs share the row with it. */
var pictureMediaTypes = [ 2, 3, 4, 5 ];

function onPadMediaType (alias, type)
{
    var picture = pictureMediaTypes.indexOf (Number (type)) >= 0;
    for (var i = 0; i < editorTabs.length; ++i)
        picture ? addClass ('tab' + tabTitle (editorTabs[i]), 'tabOfFive', false) : removeClass ('tab' + tabTitle (editorTabs[i]), 'tabOfFive', false);
    picture ? removeClass ('tabVideo', 'hidden', false) : addClass ('tabVideo', 'hidden', false);
    if (! picture && shownEditorTab === 'video')
        showEditorTab ('quick');
    else
        updateLayout ('editorPane');
}

/** The generator's declared controls, as JSON text: up to four, each a fader or (of type "bool")
    a switch under its name. Text that is not a list of declarations shows none. */
function generatorDeclarations (text)
{
    try
    {
        var list = JSON.parse (text);
        return Array.isArray (list) ? list : [];
    }
    catch (e)
    {
        return [];
    }
}

function onGeneratorControls (alias, text)
{
    var declarations = typeof text === 'string' && text.length > 0 ? generatorDeclarations (text) : [];
    for (var n = 1; n <= 4; ++n)
    {
        var declaration = declarations[n - 1];
        var declared = declaration !== null && typeof declaration === 'object';
        var isSwitch = declared && declaration.type === 'bool';
        declared ? removeClass ('generatorRow' + n, 'hidden', false) : addClass ('generatorRow' + n, 'hidden', false);
        isSwitch ? addClass ('generatorFloat' + n, 'hidden', false) : removeClass ('generatorFloat' + n, 'hidden', false);
        isSwitch ? removeClass ('generatorBool' + n, 'hidden', false) : addClass ('generatorBool' + n, 'hidden', false);
        getComponent ('generatorName' + n).text = declared && typeof declaration.name === 'string' ? declaration.name : '';
    }
    declarations.length > 0 ? removeClass ('generatorControls', 'hidden', false) : addClass ('generatorControls', 'hidden', false);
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

/** The name typed in the editor's name field becomes the name of the focused pad's media, which
    its face shows; a blank name keeps the one it had. */
function renameFocusedPad (name)
{
    if (typeof name === 'string' && name.trim ().length > 0)
        dispatchStringControl ('fam(FocusedPad)[0x1].MediaName', name.trim ());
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

/** The entry of the pad FX list whose uri is this one; 0 ("NONE") for none, or for a file the list
    does not hold. Every other entry has a uri. */
function padFxEntry (uri)
{
    if (typeof uri !== 'string' || uri.length === 0)
        return 0;
    for (var i = 1; ; i++)
    {
        var listed = getDataSourceStringAt ('data://video/padFx', i, 'shaderUri');
        if (listed === uri)
            return i;
        if (typeof listed !== 'string' || listed.length === 0)
            return 0;
    }
}

/** A pick of the FX selector (its entries counted from 1) becomes the focused pad's FX. */
function setPadFx (selected)
{
    var uri = selected > 1 ? getDataSourceStringAt ('data://video/padFx', selected - 1, 'shaderUri') : '';
    dispatchStringControl ('fam(FocusedPad)[0x1].VideoFx', typeof uri === 'string' ? uri : '');
}

/** The selector shows the focused pad's FX, whichever pad that is. */
function onPadFx (alias, uri)
{
    setDataSourceSelectedIndex ('data://video/padFx', padFxEntry (uri));
}

/** The key colour typed as eight (or six) hexadecimal digits, AARRGGBB. */
function setPadKeyColour (text)
{
    if (typeof text === 'string')
        dispatchStringControl ('fam(FocusedPad)[0x1].VideoKeyColor', text.trim ());
}

registerCommandHandler ('fam(FocusedPad)[0x1].QuantizeValue', 'onPadQuantise');
registerCommandHandler ('fam(FocusedPad)[0x1].MediaTypeId', 'onPadMediaType');
registerCommandHandler ('fam(FocusedPad)[0x1].DeclareISFControls', 'onGeneratorControls');
registerCommandHandler ('fam(FocusedPad)[0x1].VideoFx', 'onPadFx');
