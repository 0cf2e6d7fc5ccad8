// The full-screen output follows its published state: on, it covers a monitor other than the main
// window's (on a single monitor it lies behind the main window, which keeps the keyboard); off,
// it leaves the desktop. The program hides the native window the renderer draws into while the
// output moves, so that the window outlives the window changes a move makes.

function externalDisplayChanged (on)
{
    getComponent ('videoOutput').isOnDesktop = on ? 4 : 0;
}

// The pane's two tabs: the mix's controls, and the titler's.

var videoTabs = [ 'mix', 'titler' ];

function showVideoTab (name)
{
    for (var i = 0; i < videoTabs.length; ++i)
    {
        var title = videoTabs[i].charAt (0).toUpperCase() + videoTabs[i].slice (1);
        var shown = videoTabs[i] === name;
        shown ? removeClass ('videoTabBody' + title, 'hidden', false) : addClass ('videoTabBody' + title, 'hidden', false);
        setComponentsActive ('videoTab' + title, shown);
    }
    updateLayout ('videoPane');
}

// The titler's fields, when the performer submits them. An empty title takes the title away; an
// empty colour keeps the one there was.

function setTitlerText (text)
{
    if (typeof text === 'string')
        dispatchStringControl ('fam(Titler)[0x1].TitlerText', text);
}

function setTitlerColour (text)
{
    if (typeof text === 'string')
        dispatchStringControl ('fam(Titler)[0x1].TitlerTextColour', text.trim ());
}

/** The picture, chosen in the program's file chooser; it opens where the last one was. */
function chooseTitlerImage ()
{
    var path = fileChooser ('Choose a picture for the titler', getStringControlState ('fam(Titler)[0x1].TitlerImagePath'),
                            '*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.webp;*.tif;*.tiff');
    if (typeof path === 'string' && path.length > 0)
        dispatchStringControl ('fam(Titler)[0x1].TitlerImagePath', path);
}

showVideoTab ('mix');
