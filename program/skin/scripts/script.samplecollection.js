// The sample collection pane: the loaded pack's name, and words that say so when none is loaded
// (the session then publishes an empty name).

function onPackName (alias, name)
{
    var pane = getComponent ('collectionPackName');
    if (pane)
        pane.text = typeof name === 'string' && name.trim ().length > 0 ? name : 'No pack loaded';
}

registerCommandHandler ('fam(Session)[0x1].SamplePackName', 'onPackName');

// The pack the performer last opened in the library: its tracks show, and the pane's button
// plays it. The row of every pack has no id and chooses none.
var chosenPack = 0;
// The pack that plays: the pack buttons act on it until another is opened in the library.
var loadedPack = 0;
// The track last clicked in the library's list.
var chosenTrack = 0;

function idOf (text)
{
    var id = parseInt (text, 10);
    return id > 0 ? id : 0;
}

function choosePack (id, name)
{
    chosenPack = idOf (id);
    getComponent ('playChosenPack').text = chosenPack > 0 ? 'Play ' + name : 'Play the chosen pack';
}

function onPackId (alias, id)
{
    loadedPack = isFinite (id) && id > 0 ? id : 0;
}

registerCommandHandler ('fam(Session)[0x1].SamplePackId', 'onPackId');

function playChosenPack ()
{
    if (chosenPack > 0)
        dispatchIntegerControl ('fam(Session)[0x1].SamplePackId', chosenPack);
}

/** Export, duplicate, reset or delete, by the library's command of that name. */
function actOnChosenPack (command)
{
    var pack = chosenPack > 0 ? chosenPack : loadedPack;
    if (pack > 0)
        dispatchIntegerControl ('fam(Collection)[0x1].' + command, pack);
}

function chooseTrack (id)
{
    chosenTrack = idOf (id);
}

/** Shows or deletes the track last clicked in the list. */
function actOnChosenTrack (command)
{
    if (chosenTrack > 0)
        dispatchIntegerControl ('fam(Collection)[0x1].' + command, chosenTrack);
}

/** An empty pack of the performer's own, named as they say, loaded into the grid. */
function makeNewPack ()
{
    var name = prompt ('New pack', 'The name of the new pack:', 'My pack');
    if (typeof name === 'string' && name.trim ().length > 0)
        dispatchStringControl ('fam(Session)[0x1].NewSamplePack', JSON.stringify ({ name: name.trim () }));
}

/** The tab of each browser the pane shows below its buttons, by the browser's id. */
var collectionBrowserTabs = { library: 'browseLibrary', files: 'browseFiles' };

/** Shows the library's browser ('library') or the computer's folders ('files'), and marks its tab. */
function showCollectionBrowser (shown)
{
    for (var browser in collectionBrowserTabs)
    {
        browser === shown ? removeClass (browser, 'hidden', false) : addClass (browser, 'hidden', false);
        setComponentsActive (collectionBrowserTabs[browser], browser === shown);
    }
    updateLayout ('collectionPane');
}
