#pragma once

#include "services/task/TaskListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

class Service;
class ServiceTask;

/** The content of the window that follows one site's upload: its status line, a progress bar and
    a Cancel button. Closes its dialog with 0 when the site's task stopped and with 1 when it
    finished; the tasks of other sites never close it. Message thread. */
class UploadProgress : public juce::Component,
                       public task::TaskListener,
                       private juce::Button::Listener,
                       private juce::AsyncUpdater
{
public:
    /** The look is the site's accent look, or null. Registers with the service manager. */
    UploadProgress (Service* service, juce::LookAndFeel* siteLook);
    ~UploadProgress() override;

    void resized() override;

    void taskUpdated (task::Task* t) override { refresh (t); }
    void taskStatusChanged (task::Task* t) override { refresh (t); }
    void taskProgressChanged (task::Task* t, float) override { refresh (t); }
    void taskAborted (task::Task* t) override { closeFor (t, 0); }
    void taskFinished (task::Task* t) override { closeFor (t, 1); }
    void taskDeleted (task::Task* t) override;

    juce::String getStatusLine() const { return statusLabel.getText(); }
    double getProgress() const noexcept { return progress; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }

    /** The status part of the manager's "<site>: <progress>%:<status>" text: its third token when
        cut at colons outside double quotes, trimmed; empty when there is none. */
    static juce::String statusPartOf (const juce::String& statusText);

private:
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    /** The service task behind a notifying task when it is this site's; null otherwise. */
    ServiceTask* ownTaskOf (task::Task* notifying) const;
    void refresh (task::Task* notifying);
    void closeFor (task::Task* notifying, int result);

    Service* service;
    ServiceTask* serviceTask = nullptr;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    juce::Label statusLabel;
    juce::TextButton cancelButton;
    juce::String statusText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadProgress)
};

} // namespace remote_media
