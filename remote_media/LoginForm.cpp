/*
 * Runs the sign-in window as a small state machine around the shared token. Pressing the connect
 * button, or runModal with openAtOnce, leads to connect(), which hides the button and lets the
 * token open the browser page. The token later calls onSignInEnded, which either closes the dialog
 * with 1 or goes to showRefusal(), from where connect() can run again. Cancel drops the attempt
 * and closes with -1.
 */
#include "remote_media/LoginForm.h"

namespace remote_media
{

LoginForm::LoginForm (const ServiceInfos& infos, AuthInfo& t, const juce::String& word, const juce::String& logoName)
    : logoView (logoName),
      connectButton (juce::translate ("Connect to %s").replace ("%s", word), "Login"),
      cancelButton (juce::translate ("Cancel"), "Cancel"),
      token (t), siteWord (word)
{
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setLookAndFeel (infos.accentLookAndFeel.get());

    logoView.setImage (infos.logo, juce::RectanglePlacement::xMid | juce::RectanglePlacement::yMid
                                       | juce::RectanglePlacement::onlyReduceInSize);
    waitingLabel.setJustificationType (juce::Justification::centred);

    connectButton.addListener (this);
    cancelButton.addListener (this);
    addChildComponent (waitingLabel);
    addAndMakeVisible (logoView);
    addAndMakeVisible (connectButton);
    addAndMakeVisible (cancelButton);
    connectButton.setLookAndFeel (infos.strongAccentLookAndFeel.get());

    // The lambda captures this, so it may stay in the token only while the form lives; the
    // destructor clears it. A token that still needs a sign-in counts as refused.
    token.onSignInEnded = [this]
    {
        if (token.needsSignIn())
            showRefusal();
        else
            close (1);
    };
    setSize (300, 324);
}

LoginForm::~LoginForm()
{
    // Cleared before cancelSignIn(), so that nothing the cancelling does can call back into a form
    // being destroyed.
    token.onSignInEnded = nullptr;
    // However the window went, its attempt goes with it: nothing listens for a redirect any more.
    token.cancelSignIn();
    connectButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void LoginForm::resized()
{
    auto w = getWidth();
    logoView.setBounds (60, 40, 180, 104);
    connectButton.setBounds (20, 199, w - 40, 50);
    // While waiting, the label takes the hidden button's place. After a refusal both show, so the
    // label moves above: it spans y 150 to 194 and the button starts at 199.
    waitingLabel.setBounds (refused ? juce::Rectangle<int> (20, 150, w - 40, 44) : juce::Rectangle<int> (20, 199, w - 40, 50));
    cancelButton.setBounds (20, 274, w - 40, 30);
}

void LoginForm::connect()
{
    // Reset before resized(), which reads it to place the label.
    refused = false;
    waitingLabel.setText (juce::translate ("Confirm access to %s in your web browser.").replace ("%s", siteWord), juce::dontSendNotification);
    connectButton.setVisible (false);
    waitingLabel.setVisible (true);
    resized();

    if (! token.openAuthorizationPage())
        waitingLabel.setText (juce::translate ("The web browser could not be opened."), juce::dontSendNotification);
}

void LoginForm::showRefusal()
{
    // Closing would only open the next window at once, with no word of what went wrong.
    refused = true;
    waitingLabel.setText (juce::translate ("%s did not accept the sign-in. Try again, or cancel.").replace ("%s", siteWord),
                          juce::dontSendNotification);
    connectButton.setVisible (true);
    resized();
}

void LoginForm::buttonClicked (juce::Button* button)
{
    if (button == &connectButton)
        connect();
    else if (button == &cancelButton)
    {
        token.cancelSignIn();
        close (-1);
    }
}

void LoginForm::close (int result)
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
    {
        // The result given here is what showModalDialog returns in runModal. Outside a dialog
        // nothing happens.
        dialog->exitModalState (result);
        setVisible (false);
    }
}

int LoginForm::runModal (bool openAtOnce)
{
    if (openAtOnce)
        connect();

   #if JUCE_MODAL_LOOPS_PERMITTED
    auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    return juce::DialogWindow::showModalDialog (siteWord, this, nullptr, background, true, false, false);
   #else
    // Without modal loops no window is shown, and the result equals that of a closed window.
    return 0;
   #endif
}

} // namespace remote_media
