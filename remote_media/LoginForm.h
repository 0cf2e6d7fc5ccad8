#pragma once

#include "remote_media/AuthInfo.h"
#include "remote_media/TraversableTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** The small modal window through which the user signs in to a site: the site's logo and a button
    that starts the sign-in in the system's browser, then a line that says the browser is waiting,
    and Cancel throughout. The site redirects the browser back to the program, which finishes the
    sign-in and closes the window with 1; no code is ever typed or pasted. A sign-in the site turns
    down keeps the window open, says so and offers the button again. Message thread. */
class LoginForm : public juce::Component, private juce::Button::Listener
{
public:
    /** siteWord names the site in the texts and the title; the token outlives the form. */
    LoginForm (const ServiceInfos& infos, AuthInfo& token, const juce::String& siteWord, const juce::String& logoName);
    ~LoginForm() override;

    /** Shows the form modally (with openAtOnce the browser opens first); 1 when the sign-in ended,
        -1 after Cancel, 0 when the window was closed. */
    int runModal (bool openAtOnce);

    void resized() override;

    bool isWaitingForBrowser() const { return ! connectButton.isVisible(); }
    juce::Button& getConnectButton() noexcept { return connectButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Label& getWaitingLabel() noexcept { return waitingLabel; }

private:
    void buttonClicked (juce::Button*) override;
    void connect();
    void showRefusal();
    void close (int result);

    juce::ImageComponent logoView;
    TraversableTextButton connectButton;
    juce::Label waitingLabel;
    TraversableTextButton cancelButton;
    AuthInfo& token;
    const juce::String siteWord;
    bool refused = false;

    JUCE_DECLARE_NON_COPYABLE (LoginForm)
};

} // namespace remote_media
