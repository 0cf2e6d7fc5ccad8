#include "remote_media/sites/FacebookAuthToken.h"

#include "remote_media/OutsideQuery.h"

namespace remote_media
{

FacebookAuthToken::WebBrowser::WebBrowser (FacebookAuthToken& o)
    : juce::WebBrowserComponent (juce::WebBrowserComponent::Options().withKeepPageLoadedWhenBrowserIsHidden()),
      owner (&o)
{
}

bool FacebookAuthToken::WebBrowser::pageAboutToLoad (const juce::String& newURL)
{
    return owner != nullptr && owner->handleBrowserAddress (newURL);
}

bool FacebookAuthToken::handleBrowserAddress (const juce::String& address)
{
    if (! isRedirect (address))
        return true;

    lastRedirect = address;
    auto query = parseQueryFromOutside (address.fromFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false));

    // The window goes after this call from the browser has returned.
    juce::WeakReference<AuthInfo> self (this);
    juce::MessageManager::callAsync ([self] { if (auto* token = dynamic_cast<FacebookAuthToken*> (self.get())) token->closeDialog(); });

    if (query)
        takeRedirect (query->getValue ("code", {}), query->getValue ("state", {}));

    return false;
}

FacebookAuthToken::FacebookAuthToken (const ServiceInfos& infos, const juce::String& storedState)
    : AuthInfo (infos, { "FacebookAuth", { "access_token", "expires", "generationTime" },
                         false, false, false, Rules::SignOut::local, true }, {})
{
    // Restored here rather than by the base: an expired token opens the sign-in window.
    if (storedState.isNotEmpty())
        restoreState (storedState);
}

FacebookAuthToken::~FacebookAuthToken()
{
    closeDialog();
    retireBrowser();
    waitForWork();
}

void FacebookAuthToken::retireBrowser()
{
    if (browser == nullptr)
        return;

    // The toolkit's browser cannot be deleted safely while its page runs: its reading thread
    // hands each message of the page to the message thread and waits for it, while deleting the
    // browser on the message thread waits for that reading thread (a deadlock), and the embedding
    // of the page's window posts messages to itself holding a bare pointer (freed memory). A token
    // goes when the program ends, so its browser is hidden, told to load nothing more, and kept:
    // its page process ends with the program.
    browser->leaveOwner();
    browser->setVisible (false);
    retiredBrowsers().push_back (browser.release());
}

std::vector<FacebookAuthToken::WebBrowser*>& FacebookAuthToken::retiredBrowsers()
{
    // Never destroyed: see retireBrowser.
    static auto* kept = new std::vector<WebBrowser*>();
    return *kept;
}

FacebookAuthToken::WebBrowser& FacebookAuthToken::getBrowser()
{
    // Made on first use: every browser starts a page process of its own, which a token that never
    // signs in does not need.
    if (browser == nullptr)
    {
        browser = std::make_unique<WebBrowser> (*this);
        browser->setBounds (0, 0, 1000, 500);
        browser->setInterceptsMouseClicks (true, true);
        browser->setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    }

    return *browser;
}

bool FacebookAuthToken::isRedirect (const juce::String& address) const
{
    if (attempt == nullptr || ! attempt->isPending())
        return false;

    auto& redirect = attempt->getRedirectUri();
    auto path = address.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    return path == redirect && address.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&'()*+,;=%");
}

bool FacebookAuthToken::openAuthorizationPage()
{
    auto address = startAttempt();

    if (address.isEmpty())
        return false;

    authorizationAddress = address;
    closeDialog();
    getBrowser().setVisible (true);
    browser->goToURL (address);

    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (browser.get());
    options.dialogTitle = "Facebook";
    options.dialogBackgroundColour = browser->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    options.escapeKeyTriggersCloseButton = false;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;
    options.launchAsync();
    return true;
}

void FacebookAuthToken::closeDialog()
{
    // The window was launched to delete itself once its modal state ends; the browser, which it
    // does not own, leaves it first and stays with the token for the next sign-in.
    if (auto* dialog = browser != nullptr ? browser->findParentComponentOfClass<juce::DialogWindow>() : nullptr)
    {
        dialog->setContentNonOwned (nullptr, false);
        dialog->exitModalState (1);
        dialog->setVisible (false);
    }
}

} // namespace remote_media
