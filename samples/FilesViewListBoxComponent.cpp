/*
 * Lists a folder's entries as template rows and lays a grant-access button or an unreadable-folder
 * note over them. Rows, paths and folder state are read from the FilesView when needed, so the
 * list keeps no copy of its own.
 */
#include "samples/FilesViewListBoxComponent.h"

namespace samples
{

FilesViewListBoxComponent::FilesViewListBoxComponent (FilesView& v)
    : TemplateListBoxComponent ("FilesViewListBoxComponent", 110, 110), view (v)
{
    addChildComponent (grantAccessButton);
    grantAccessButton.onClick = [this] { view.requestFolderAccess (true); };
    unreadableNote.setJustificationType (juce::Justification::centred);
    unreadableNote.setColour (juce::Label::textColourId, juce::Colour (0xffd3d3d3));
    addChildComponent (unreadableNote);
}

// Undoes the addListener of startFollowingView, which is why the view has to outlive this list.
FilesViewListBoxComponent::~FilesViewListBoxComponent()
{
    view.removeListener (this);
}

juce::String FilesViewListBoxComponent::getSelectedFilePath()
{
    const auto row = firstSelectedRow();
    return row >= 0 ? view.getFilePath (row) : juce::String();
}

juce::var FilesViewListBoxComponent::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    juce::StringArray paths;

    for (int i = 0; i < rows.size(); ++i)
        paths.add (view.getFilePath (rows[i]));

    return "filesystem|" + paths.joinIntoString (", ");
}

// Only the last path part goes on the button: "/Users/me/Loops" gives "Loops/".
void FilesViewListBoxComponent::contentUpdated()
{
    if (! view.hasFolderAccess())
        grantAccessButton.setButtonText (TRANS ("Click to grant access to") + TRANS (":") + "\n"
                                         + view.getDirectoryText().fromLastOccurrenceOf ("/", false, false) + "/");

    grantAccessButton.setVisible (! view.hasFolderAccess());
    unreadableNote.setVisible (view.isFolderUnreadable());
    // The button gets bounds only while visible, so one that has just been shown needs this layout
    // pass.
    resized();
}

void FilesViewListBoxComponent::resized()
{
    TemplateListBoxComponent::resized();

    if (grantAccessButton.isVisible())
        grantAccessButton.setBounds (getLocalBounds().withSizeKeepingCentre (grantAccessWidth, grantAccessHeight));

    unreadableNote.setBounds (getLocalBounds().removeFromTop (unreadableNoteHeight).reduced (8, 0));
}

} // namespace samples
