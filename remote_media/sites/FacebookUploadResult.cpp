#include "remote_media/sites/FacebookUploadResult.h"

#include "remote_media/JsonFromOutside.h"

namespace remote_media
{

namespace facebook_upload_result
{

/** The program's picture of a shared playlist: a page in the site's blue with a white band. */
juce::Image drawPicture()
{
    juce::Image picture (juce::Image::ARGB, 144, 127, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colour (0xff3b5998));
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (16.0f, 40.0f, 112.0f, 47.0f, 6.0f);
    return picture;
}

} // namespace facebook_upload_result

void FacebookUploadResult::parse (const juce::String& response)
{
    auto answer = parseJsonFromOutside (response);

    if (takeError (answer, "type"))
        return;

    static const juce::Image shared = facebook_upload_result::drawPicture();
    picture = shared;
    links.set ("View", webBase + "/" + juce::URL::addEscapeChars (answer["id"].toString(), true));
    failed = false;
}

} // namespace remote_media
