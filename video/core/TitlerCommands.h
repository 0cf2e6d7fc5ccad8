#pragma once

#include "control/Controlled.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <mutex>
#include <optional>

namespace marlowfen_engine_video
{

/** The "Titler" command family that the skin's titler, mappings and remotes set: a title over the
    outputs (its text, whether it shows, its size, typeface, weight, slant and colour) and a picture
    (its file, whether it shows, its scale). Each change becomes the renderer's titler commands and
    is published.

    The renderer keeps a text's style only once a text exists, and a wish to show a title or a
    picture only while it has one, and it starts at styles of its own; so every new text is sent
    with the whole text style, every new picture with its scale, and each with its visibility:
    what the performer chose before the first title or picture holds for it.

    Any thread: the values and the posting are under one lock, so the renderer gets each change in
    the order the values took. */
class TitlerCommands : public control::Controlled
{
public:
    static constexpr int family = 36, device = 1;

    enum Command
    {
        textCommand = 1, textVisibleCommand, textSizeCommand, textColourCommand, textFontCommand, textBoldCommand,
        textItalicCommand, imagePathCommand, imageVisibleCommand, imageScaleCommand
    };

    /** Queues one render command (its id and argument) for the renderer; any thread. */
    using RenderPoster = std::function<void (int id, const juce::var& argument)>;

    /** Registers the family with the control centre. */
    explicit TitlerCommands (RenderPoster poster);
    ~TitlerCommands() override;

    // The commands' setters and getters, as the control centre calls them.
    void setText (const juce::String& text);
    juce::String getText();
    void setTextVisible (bool visible);
    bool isTextVisible();
    /** A share of the output's height (halved on outputs taller than 500 lines), 0 to 1. */
    void setTextSize (double size);
    double getTextSize();
    /** Eight ARGB or six RGB hexadecimal digits; other characters are skipped, and another count
        of digits keeps the colour there was. */
    void setTextColour (const juce::String& colour);
    juce::String getTextColour();
    void setTextFont (const juce::String& typeface);
    juce::String getTextFont();
    void setTextBold (bool bold);
    bool isTextBold();
    void setTextItalic (bool italic);
    bool isTextItalic();
    /** An absolute path of a picture file. */
    void setImagePath (const juce::String& path);
    juce::String getImagePath();
    void setImageVisible (bool visible);
    bool isImageVisible();
    /** The picture's longer side as a share of the output's, 0 to 1. */
    void setImageScale (double scale);
    double getImageScale();

private:
    void registerCommands();
    /** The text's style as the renderer takes it: size, font, style flags and colour. */
    void postTextStyle();
    void publish (int command, const control::ControlValue& value);

    const RenderPoster post;
    std::mutex lock;
    juce::String text, font { "Arial" };
    juce::Colour colour { juce::Colours::white };
    double textSize = 0.2, imageScale = 0.5;
    bool textVisible = false, bold = false, italic = false, imageVisible = false;
    juce::String imagePath;

    JUCE_DECLARE_NON_COPYABLE (TitlerCommands)
};

} // namespace marlowfen_engine_video
