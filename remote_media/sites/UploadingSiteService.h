#pragma once

#include "remote_media/ServiceManager.h"
#include "remote_media/ServiceTask.h"
#include "remote_media/UploadDetailsForm.h"
#include "remote_media/UploadPreparation.h"
#include "remote_media/UploadResultDialog.h"
#include "remote_media/sites/SiteService.h"

#include <utility>

namespace remote_media
{

/** How a site shows the result of an upload. */
struct ResultPresentation
{
    /** The dialog takes the site's accent look also when it is not shown in a window. */
    bool alwaysAccent = false;
    enum class Window { whenAsked, never, always } window = Window::whenAsked;
    /** The dialog goes to the service manager with the ended task (else it ends with its window). */
    bool keptByManager = true;
};

/** The upload of a site: the details form (again after a Logout and a new sign-in), the site's
    upload task on the site's worker thread, and its result shown on the message thread. Details,
    Task and Form are the site's details, upload task and details-form classes. */
template <typename Infos, typename Token, typename Details, typename Task, typename Form>
class UploadingSiteService : public SiteService<Infos, Token>, private juce::AsyncUpdater
{
    using Base = SiteService<Infos, Token>;

public:
    /** Message thread; runs modal loops. Starts the upload when the user confirms the form; the
        answer says whether it started (a site already uploading starts nothing). A request that
        does not start leaves no file made for it, except one a site keeps for later. */
    UploadResult startUpload (const UploadDetails& request) override
    {
        if (uploadTask != nullptr)
            return dropped (request);

        Details copy (request);
        prepare (copy);

        if (! signInForUpload())
            return notSignedIn (request);

        for (;;)
        {
            Base::storeToken();
            int code = UploadDetailsForm::closed;

            {
                Form form (this->siteInfos, copy, *this->token);
                code = form.runModal();
            }

            if (code > 0)
                return start (copy);

            if (code != UploadDetailsForm::logout)
                return dropped (request);

            this->token->signOut();
            Base::storeToken();

            if (! signInForUpload())
                return notSignedIn (request);
        }
    }

    /** The site's worker thread. */
    void runTask (ServiceTask& serviceTask) override
    {
        if (uploadTask == nullptr)
            return;

        lastResult = uploadTask->upload (siteDetails, serviceTask);
        endedTask = &serviceTask;
        triggerAsyncUpdate();
    }

    /** Message thread: the result of the last upload that ended. */
    const UploadResult& getLastResult() const noexcept { return lastResult; }
    const Details& getUploadedDetails() const noexcept { return siteDetails; }
    bool isUploading() const noexcept { return uploadTask != nullptr; }

protected:
    UploadingSiteService (const juce::StringPairArray& configuration, int settingId, int siteKind, const juce::StringArray& extensions,
                          ResultPresentation shown)
        : Base (configuration, settingId, siteKind, extensions), presentation (shown)
    {
    }

    /** A started upload whose task never ran (the program quit first) still had its file. */
    ~UploadingSiteService() override
    {
        cancelPendingUpdate();

        if (uploadTask != nullptr)
            UploadPreparation::removePreparedFile (siteDetails);
    }

    /** The site's own defaults on the copy the form shows. */
    virtual void prepare (Details&) {}
    virtual bool signInForUpload() { return this->signIn (true, false); }
    /** The answer when the sign-in did not end; a site may keep the request for later. */
    virtual UploadResult notSignedIn (const UploadDetails& request) { return dropped (request); }

    static UploadResult dropped (const UploadDetails& request)
    {
        UploadPreparation::removePreparedFile (request);
        return UploadResult::notStarted();
    }

private:
    UploadResult start (const Details& confirmed)
    {
        siteDetails = confirmed;
        uploadTask = std::make_unique<Task> (this->siteInfos, *this->token);

        if (startServiceTask (*this))
            return UploadResult (true);

        uploadTask.reset();
        return dropped (confirmed);
    }

    /** A result that comes while the progress window shows waits for it to go: a window shown
        meanwhile would be covered by the one that had the front before the progress window. */
    void handleAsyncUpdate() override
    {
        resultWaiting = this->isShowingProgress();

        if (! resultWaiting)
            presentResult();
    }

    void progressClosed() override
    {
        if (std::exchange (resultWaiting, false))
            presentResult();
    }

    void presentResult()
    {
        auto* dialog = new UploadResultDialog (this, this->siteInfos, lastResult);
        bool show = presentation.window == ResultPresentation::Window::always
                    || (presentation.window == ResultPresentation::Window::whenAsked && siteDetails.showResult);

        if (presentation.alwaysAccent || show)
            dialog->setLookAndFeel (this->siteInfos.accentLookAndFeel.get());

        // The upload is over: a new one may start while the result shows.
        auto* task = endedTask;
        uploadTask.reset();

        if (show)
            dialog->showInWindow();

        if (presentation.keptByManager)
        {
            if (auto* manager = ServiceManager::getInstanceWithoutCreating())
            {
                manager->setEndComponent (task, dialog);
                return;
            }
        }

        delete dialog;
    }

    const ResultPresentation presentation;
    Details siteDetails;
    std::unique_ptr<Task> uploadTask;
    UploadResult lastResult;
    ServiceTask* endedTask = nullptr;
    bool resultWaiting = false;
};

} // namespace remote_media
