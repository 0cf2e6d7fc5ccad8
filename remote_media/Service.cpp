#include "remote_media/Service.h"

#include "remote_media/UploadProgress.h"
#include "remote_media/WebRequests.h"

namespace remote_media
{

bool Service::canUpload (const juce::String& fileName) const
{
    auto extension = fileName.contains (".") ? fileName.fromLastOccurrenceOf (".", false, false) : fileName;
    return acceptedExtensions.contains (extension, true);
}

juce::String Service::getWildcards() const
{
    juce::String wildcards;

    for (auto& extension : acceptedExtensions)
        wildcards << "*." << extension << ";";

    return wildcards;
}

juce::InputStream* Service::createInputStream (const juce::String& uri, bool seekable, int* statusCode)
{
    juce::String headers;
    auto url = getStreamURL (uri, headers);
    return openStream (url, seekable ? StreamKind::seekable : StreamKind::plain, 1, headers, statusCode, nullptr);
}

UploadResult Service::upload (const UploadDetails& details)
{
    lastDetails = details;
    auto result = startUpload (details);

    if (! result.failed && details.showProgress)
        showProgressDialog();

    return result;
}

void Service::showProgressDialog()
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (new UploadProgress (this, getDialogLook()));
    options.dialogTitle = juce::translate ("Uploading to ") + getName();
    options.dialogBackgroundColour = getDialogBackground();
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    options.componentToCentreAround = nullptr;
   #if JUCE_MODAL_LOOPS_PERMITTED
    showingProgress = true;
    options.runModal();
    showingProgress = false;
    progressClosed();
   #else
    options.launchAsync();
   #endif
}

} // namespace remote_media
