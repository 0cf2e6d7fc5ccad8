/*
 * Opens the pack dialogs for a new pack, an existing pack and a recording. Each show method first
 * lets postUnlessMessageThread move the call to the message thread, where components have to be
 * made, and returns if that happened. The content is then built from the collection's setup and
 * handed to openDialog.
 */
#include "engine/packs/PackCollection.h"

#include "engine/packs/PackDetails.h"

namespace marlowfen_engine
{

namespace pack_dialogs
{
const juce::Colour background (0xff1f1f1f);
} // namespace pack_dialogs

bool PackCollection::isCtrlHeld() const
{
    return setup.isCtrlHeld ? setup.isCtrlHeld() : juce::ModifierKeys::getCurrentModifiersRealtime().isCtrlDown();
}

void PackCollection::openDialog (const juce::String& title, juce::Component* content)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = pack_dialogs::background;
    // The window takes ownership here and deletes the content with itself, so callers pass a fresh
    // heap object and keep no pointer to it.
    options.content.setOwned (content);
    options.resizable = false;
    options.useNativeTitleBar = true;
    options.launchAsync();
}

void PackCollection::showNewPackDialog()
{
    if (postUnlessMessageThread (showNewPackDialogMessage, {}))
        return;

    NewPackDetails::Setup details;
    details.videoProduct = setup.videoProduct;
    details.drumGrids = setup.drumGrids;
    details.loadPack = setup.loadPack;
    details.author = juce::SystemStats::getLogonName();

    // Runs after the fields above are filled, so it finds the logon name already in place as the
    // author.
    if (setup.describeLoadedPack)
        setup.describeLoadedPack (details);

    openDialog ("New Pack", new NewPackDetails (isCtrlHeld(), std::move (details)));
}

void PackCollection::showPackDetails (const juce::String& packIdText)
{
    if (postUnlessMessageThread (showPackDetailsMessage, packIdText))
        return;

    PackDetails::Setup details;
    details.videoProduct = setup.videoProduct;
    details.drumGrids = setup.drumGrids;
    details.ask = setup.ask;
    openDialog ("Pack", new PackDetails (packIdText, isCtrlHeld(), std::move (details)));
}

void PackCollection::showRecordDetails (const juce::String& recordingIdText)
{
    if (postUnlessMessageThread (showRecordDetailsMessage, recordingIdText))
        return;

    // Without a maker, or when it returns null for this recording, no dialog opens.
    if (setup.makeRecordDetails)
        if (auto details = setup.makeRecordDetails (recordingIdText))
            openDialog ("Record", details.release());
}

} // namespace marlowfen_engine
