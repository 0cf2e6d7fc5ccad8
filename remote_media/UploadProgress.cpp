/*
 * Follows one service's task and shows its status and progress until it stops or finishes. Updates
 * and endings pass through ownTaskOf, which drops those of other services; refresh stores the new
 * values and handleAsyncUpdate puts the text in the label. serviceTask is a plain pointer, cleared
 * when the task ends or is deleted.
 */
#include "remote_media/UploadProgress.h"

#include "remote_media/ServiceManager.h"
#include "remote_media/ServiceTask.h"

namespace remote_media
{

UploadProgress::UploadProgress (Service* s, juce::LookAndFeel* siteLook)
    : service (s), cancelButton (juce::translate ("Cancel"))
{
    if (siteLook != nullptr)
        setLookAndFeel (siteLook);

    ServiceManager::getInstance()->addTaskListener (this);

    addAndMakeVisible (progressBar);
    addAndMakeVisible (statusLabel);
    addAndMakeVisible (cancelButton);
    cancelButton.addListener (this);
    setSize (300, 120);
}

UploadProgress::~UploadProgress()
{
    // Asked for without creating it, so a window closing after the manager has gone does not make
    // a new one.
    if (auto* manager = ServiceManager::getInstanceWithoutCreating())
        manager->removeTaskListener (this);

    setLookAndFeel (nullptr);
}

void UploadProgress::resized()
{
    auto w = getWidth() - 40;
    statusLabel.setBounds (20, 20, w, 20);
    progressBar.setBounds (20, 50, w, 20);
    cancelButton.setBounds (20, 80, w, 20);
}

juce::String UploadProgress::statusPartOf (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ":", "\"");
    tokens.trim();
    // "Site: 40%:Sending" gives "Site", "40%" and "Sending", and the last is returned. A further
    // colon in the status would cut it short.
    return tokens.size() >= 3 ? tokens[2] : juce::String();
}

ServiceTask* UploadProgress::ownTaskOf (task::Task* notifying) const
{
    auto* wrapping = dynamic_cast<task::AsyncThreadedTask*> (notifying);
    auto* work = wrapping != nullptr ? dynamic_cast<ServiceTask*> (wrapping->getDecoratedTask()) : nullptr;
    return work != nullptr && work->getService().get() == service ? work : nullptr;
}

void UploadProgress::refresh (task::Task* notifying)
{
    auto* work = ownTaskOf (notifying);

    if (work == nullptr)
        return;

    if (serviceTask == nullptr)
        serviceTask = work;

    statusText = statusPartOf (ServiceManager::getInstance()->getStatusText (serviceTask->getService()));
    // The bar expects 0 to 1, so 45 percent becomes 0.45. It holds a reference to progress and
    // polls it, so no call is needed.
    progress = notifying->getProgress() / 100.0;
    triggerAsyncUpdate();
}

void UploadProgress::closeFor (task::Task* notifying, int result)
{
    // Every registered window hears of every site's task: only this site's task ends this window.
    if (ownTaskOf (notifying) == nullptr)
        return;

    serviceTask = nullptr;

    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
    {
        // Ended first: hiding a modal window would end it with 0 whatever happened.
        dialog->exitModalState (result);
        dialog->setVisible (false);
    }
}

void UploadProgress::taskDeleted (task::Task* notifying)
{
    // Only the pointers are compared. Clearing serviceTask keeps Cancel from using a deleted task.
    if (auto* wrapping = dynamic_cast<task::AsyncThreadedTask*> (notifying))
        if (wrapping->getDecoratedTask() == serviceTask)
            serviceTask = nullptr;
}

void UploadProgress::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton && serviceTask != nullptr)
        ServiceManager::getInstance()->cancelTask (serviceTask->getService());
}

void UploadProgress::handleAsyncUpdate()
{
    statusLabel.setText (statusText, juce::sendNotification);
}

} // namespace remote_media
