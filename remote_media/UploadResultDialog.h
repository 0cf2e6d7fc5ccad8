#pragma once

#include "base/core/Ref.h"
#include "remote_media/Artwork.h"
#include "remote_media/ResultDialogWindow.h"
#include "remote_media/Service.h"
#include "remote_media/UploadResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

class ServiceInfos;

/** What an ended upload shows: the site's logo (replaced by the new upload's picture once the site
    serves one; until then a line under it says there is none, and the site is asked again), a
    heading, the result's picture and a link per result link; or the site's error when the upload
    failed. Keeps its service alive. Message thread only. */
class UploadResultDialog : public juce::Component, private juce::MultiTimer
{
public:
    /** Keeps a copy of the result: the site's next upload may write its own. */
    UploadResultDialog (core::Ref<Service> service, const ServiceInfos& infos, const UploadResult& result);
    ~UploadResultDialog() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    bool canModalEventBeSentToComponent (const juce::Component* target) override;

    /** Asks the logo for the picture of the new upload. */
    void refreshThumbnail();
    /** Under the logo while the site serves no picture of the upload (none yet, or it failed). */
    const juce::Label& getNoPictureLabel() const noexcept { return noPicture; }

    /** Shows the dialog in a window of its own (replacing an earlier one) and runs it modally;
        hiding the window ends the loop. Returns the modal result. */
    int showInWindow();

    juce::String getHeadingText() const { return heading->getText(); }
    juce::URL getThumbnailURL() const { return juce::URL (result.thumbnailUrl); }
    const core::Ref<ImageURLComponent>& getLogoView() const noexcept { return logoView; }
    /** The link buttons that show, in order. */
    juce::Array<juce::HyperlinkButton*> getVisibleLinks() const;
    juce::String getServiceName() const { return service->getName(); }
    juce::String getUploadTitle() const { return service->getLastTitle(); }
    bool hasVisibleWindow() const;
    ResultDialogWindow* getWindow() const noexcept { return window.getComponent(); }

    /** How often the site is asked again for the upload's picture. */
    static constexpr int thumbnailPeriodMs = 5000;

private:
    void timerCallback (int timerId) override;

    void showPictureState (bool gotPicture);

    juce::String title;
    const juce::Image siteLogo;
    core::Ref<ImageURLComponent> logoView;
    juce::Label noPicture;
    juce::OwnedArray<juce::HyperlinkButton> linkButtons;
    juce::ImageComponent pictureView;
    std::unique_ptr<juce::Label> heading;
    core::Ref<Service> service;
    const UploadResult result;
    juce::Component::SafePointer<ResultDialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadResultDialog)
};

} // namespace remote_media
