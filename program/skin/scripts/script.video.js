// The full-screen output follows its published state: on, it covers a monitor other than the main
// window's (on a single monitor it lies behind the main window, which keeps the keyboard); off,
// it leaves the desktop. The program hides the native window the renderer draws into while the
// output moves, so that the window outlives the window changes a move makes.

function externalDisplayChanged (on)
{
    getComponent ('videoOutput').isOnDesktop = on ? 4 : 0;
}
