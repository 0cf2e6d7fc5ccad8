// The sample collection pane: the loaded pack's name, and words that say so when none is loaded
// (the session then publishes an empty name).

function onPackName (alias, name)
{
    var pane = getComponent ('collectionPackName');
    if (pane)
        pane.text = typeof name === 'string' && name.trim ().length > 0 ? name : 'No pack loaded';
}

registerCommandHandler ('fam(Session)[0x1].SamplePackName', 'onPackName');
