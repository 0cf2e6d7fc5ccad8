/*
 * Builds, lays out and runs the content that tells the user how an upload ended. The constructor
 * copies the result, makes the widgets from it and sets a size, which lays them out through
 * resized(). The outcome of each picture request comes back through the logo's onLoadEnded to
 * showPictureState(), and the visibility of noPicture is then the shared state that both the
 * layout and timerCallback() go by. showInWindow() places the dialog in a window that does not own
 * it and blocks in a modal loop, which hiding the window ends.
 */
#include "remote_media/UploadResultDialog.h"

#include "remote_media/ResultDialogWindow.h"
#include "remote_media/ServiceInfos.h"

namespace remote_media
{

UploadResultDialog::UploadResultDialog (core::Ref<Service> site, const ServiceInfos& infos, const UploadResult& uploadResult)
    : title (infos.name),
      siteLogo (infos.logo),
      logoView (new ImageURLComponent ("logo")),
      service (std::move (site)),
      result (uploadResult)
{
    logoView->setImagePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    logoView->setImage (infos.logo);
    logoView->onLoadEnded = [this] (bool gotPicture) { showPictureState (gotPicture); };
    noPicture.setText (juce::translate ("No picture of the video yet"), juce::dontSendNotification);
    noPicture.setJustificationType (juce::Justification::centred);
    noPicture.setColour (juce::Label::textColourId, juce::Colours::grey);
    addChildComponent (noPicture);
    refreshThumbnail();

    auto headingText = result.headline.isNotEmpty() ? result.headline
                                                     : juce::translate ("Your file is available") + juce::translate (":");
    heading = std::make_unique<juce::Label> (headingText, headingText);

    // A link's key becomes the button's text and its value the address; the shared index keeps the
    // two arrays paired.
    for (int i = 0; i < result.links.size(); ++i)
        linkButtons.add (new juce::HyperlinkButton (result.links.getAllKeys()[i], juce::URL (result.links.getAllValues()[i])));

    addAndMakeVisible (*logoView);
    addAndMakeVisible (*heading);

    if (result.picture.isValid())
    {
        pictureView.setImage (result.picture);
        addAndMakeVisible (pictureView);
    }

    for (auto* button : linkButtons)
        addAndMakeVisible (button);

    if (result.failed)
    {
        // The buttons are hidden rather than left out, so getVisibleLinks() gives an empty list
        // for a failed upload.
        for (auto* button : linkButtons)
            button->setVisible (false);

        // Replaces any headline. Untranslated, message "Quota full" with code "403" reads
        // "Completed with error: Quota full (code:403)."; without a code the text ends "Quota
        // full."
        auto text = juce::translate ("Completed with error") + juce::translate (":") + " " + result.message;
        text << (result.code.isNotEmpty() ? " (code:" + result.code + ")." : juce::String ("."));
        heading->setText (text, juce::dontSendNotification);
    }

    auto links = linkButtons.size();
    // These sums must follow resized(). Two links and no picture give 280, and the last link ends
    // at 150 + 40 + 40 + 30 = 260. With a picture 100 high the height is 390 and the last link
    // ends at 370, so both leave 20 below.
    setSize (300, result.picture.isValid() ? result.picture.getHeight() + 40 * links + 210 : 40 * links + 200);

    if (result.thumbnailUrl.isNotEmpty())
        startTimer (0, thumbnailPeriodMs);
}

UploadResultDialog::~UploadResultDialog()
{
    stopTimer (0);
    // The logo is shared: a fetch it ends later must not reach this dialog.
    logoView->onLoadEnded = nullptr;

    // The window would stay on screen empty: it goes with its dialog.
    if (window != nullptr)
    {
        // The window does not own its content, so the dialog is detached before the window is
        // deleted.
        window->setContentNonOwned (nullptr, false);
        delete window.getComponent();
    }

    removeChildComponent (logoView.get());
    setLookAndFeel (nullptr);
}

void UploadResultDialog::refreshThumbnail()
{
    if (result.thumbnailUrl.isNotEmpty())
        logoView->setURL (juce::URL (result.thumbnailUrl), {});
}

void UploadResultDialog::showPictureState (bool gotPicture)
{
    // A picture that could not be fetched leaves the site's logo, not an empty space.
    if (! gotPicture)
        logoView->setImage (siteLogo);

    // The label's visibility doubles as state: timerCallback() reloads only while it shows, so a
    // picture that arrived ends the requests although the timer keeps ticking.
    noPicture.setVisible (! gotPicture);
    resized();
}

void UploadResultDialog::timerCallback (int)
{
    // The site may make the picture some time after the upload: it is asked again until it has one.
    if (window != nullptr && logoView->isVisible() && noPicture.isVisible())
        logoView->reload();
}

void UploadResultDialog::resized()
{
    auto w = getWidth();
    // The line saying there is no picture takes the foot of the logo's place.
    logoView->setBounds (0, 20, w, noPicture.isVisible() ? 100 : 120);
    // With the label shown the logo ends at 120, just above it; otherwise the logo reaches down to
    // 140, into the label's place.
    noPicture.setBounds (0, 122, w, 20);
    int y = 150;

    if (result.picture.isValid())
    {
        pictureView.setBounds (10, 155, w - 20, result.picture.getHeight());
        y = result.picture.getHeight() + 160;
    }

    heading->setBounds (10, y, w - 20, 30);

    for (int i = 0; i < linkButtons.size(); ++i)
        linkButtons[i]->setBounds (10, y + 40 * i + 40, w - 20, 30);
}

bool UploadResultDialog::canModalEventBeSentToComponent (const juce::Component* target)
{
    // The window is the dialog's parent, outside the modal component, so its events would be
    // blocked during the loop without this exception. A null target gives false.
    return dynamic_cast<const ResultDialogWindow*> (target) != nullptr;
}

juce::Array<juce::HyperlinkButton*> UploadResultDialog::getVisibleLinks() const
{
    juce::Array<juce::HyperlinkButton*> visible;

    for (auto* button : linkButtons)
        if (button->isVisible())
            visible.add (button);

    return visible;
}

bool UploadResultDialog::hasVisibleWindow() const
{
    return window != nullptr && window->isVisible();
}

int UploadResultDialog::showInWindow()
{
    if (window != nullptr)
    {
        if (window->isVisible() && isCurrentlyModal())
            exitModalState (0);

        window->setContentNonOwned (nullptr, false);
        delete window.getComponent();
    }

    auto* made = new ResultDialogWindow (title, findColour (juce::ResizableWindow::backgroundColourId));
    window = made;
    made->setUsingNativeTitleBar (true);
    made->setResizable (false, false);
    made->setAlwaysOnTop (true);
    // Passing true sizes the window to the dialog. It has to come before the centring, which reads
    // the window's width and height.
    made->setContentNonOwned (this, true);
    made->centreAroundComponent (juce::TopLevelWindow::getActiveTopLevelWindow(), made->getWidth(), made->getHeight());
    made->setVisible (true);

    // The window's close button and Escape hide it, which ends the loop.
    struct EndWhenHidden : juce::ComponentListener
    {
        explicit EndWhenHidden (UploadResultDialog& d) : dialog (d) {}
        void componentVisibilityChanged (juce::Component& c) override
        {
            if (! c.isVisible() && dialog.isCurrentlyModal())
                dialog.exitModalState (0);
        }
        UploadResultDialog& dialog;
    } ender (*this);

    made->addComponentListener (&ender);
    auto code = runModalLoop();

    // The listener lives in this stack frame and must be off the window before the method returns.
    // The safe pointer is null if the window was deleted during the loop.
    if (window != nullptr)
        window->removeComponentListener (&ender);

    return code;
}

} // namespace remote_media
