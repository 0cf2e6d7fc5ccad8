#include "remote_media/sites/FacebookUploadDetailsForm.h"

#include "remote_media/ProgramLink.h"

namespace remote_media
{

namespace facebook_upload_details_form
{

UploadDetailsForm::Parts parts()
{
    UploadDetailsForm::Parts p;
    p.artwork = p.titleRequired = p.followsSignIn = true;
    p.tags = false;
    p.size = { 500, 600 };
    return p;
}

/** The site's mark: a white "f" on its blue. */
juce::Image mark (int side)
{
    juce::Image picture (juce::Image::ARGB, side, side, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colour (0xff3b5998));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ((float) side * 0.9f, juce::Font::bold));
    g.drawText ("f", picture.getBounds(), juce::Justification::centredBottom);
    return picture;
}

} // namespace facebook_upload_details_form

FacebookUploadDetailsForm::FacebookUploadDetailsForm (const FacebookServiceInfos& infos, FacebookUploadDetails& details, AuthInfo& token)
    : UploadDetailsForm (infos, details, token, facebook_upload_details_form::parts())
{
    build();
    logo.setImage (facebook_upload_details_form::mark (logoSide), juce::RectanglePlacement::centred);
    titleEditor.setFont (juce::Font (25.0f));
    trackCount.setFont (juce::Font (15.0f));
    trackCount.setText ("(" + juce::String (details.tracklist.size()) + " tracks)", juce::dontSendNotification);
    addAndMakeVisible (trackCount);
}

juce::String FacebookUploadDetailsForm::accountLine (const juce::String& name) const
{
    auto* program = getProgramLink();
    return name + juce::translate (" mixed a playlist on ") + (program != nullptr ? program->getApplicationName() : juce::String());
}

void FacebookUploadDetailsForm::layOut (int w, int h)
{
    constexpr int l = logoSide;
    logo.setBounds (20, 3, l, l);
    logoutButton.setBounds (w - 80, (l - 14) / 2, 60, 20);
    userImage->setBounds (40, l + 46, 40, 40);
    userName.setBounds (80, l + 46, w - 140, l + 6);
    descriptionEditor.setBounds (40, l + 106, w - 80, h - l - 296);
    trackImage.setBounds (40, h - 170, 80, 80);
    addButton.setBounds (trackImage.getBounds());
    removeButton.setBounds (trackImage.getRight() - 18, trackImage.getBottom() - 18, 18, 18);
    titleEditor.setBounds (140, h - 160, w - 180, 35);
    trackCount.setBounds (140, h - 120, w - 180, 20);
    okButton.setBounds (w - 260, h - 70, 100, 30);
    cancelButton.setBounds (w - 140, h - 70, 100, 30);
}

void FacebookUploadDetailsForm::paintBackground (juce::Graphics& g)
{
    constexpr int l = logoSide;
    g.fillAll (juce::Colour (0xffe9eaed));
    g.setColour (juce::Colour (0xff3b5998));
    g.fillRect (0, 0, getWidth(), l + 6);
    juce::Rectangle<int> panel (20, l + 26, getWidth() - 40, getHeight() - l - 46);
    g.setColour (juce::Colours::white);
    g.fillRect (panel);
    g.setColour (juce::Colour (0xffdfe0e4));
    g.drawRect (panel, 1);
    paintArtworkFrame (g);
}

} // namespace remote_media
