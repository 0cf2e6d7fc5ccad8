/*
 * Holds the titler's text, style and image settings and offers them as controls. A setter stores
 * its value under the lock, sends it to the renderer through post, and publishes the accepted
 * value to the ControlCenter once the lock is free. The getters take the same lock, so settings
 * can be read and written from different threads. Shares and colours are first checked by
 * titler_commands, and one that fails leaves the stored setting as it was.
 */
#include "video/core/TitlerCommands.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/MethodControls.h"
#include "video/core/RenderCommands.h"

#include <cmath>

namespace marlowfen_engine_video
{

namespace titler_commands
{
/** A share from outside: NaN and infinities keep what there was, the rest is held to 0..1. */
bool storeShare (double& stored, double value)
{
    // The test comes before the clamp because jlimit would pass a NaN through. 1.7 is stored as 1,
    // while an infinity is rejected rather than clamped; callers take the false as a sign to leave
    // without posting.
    if (! std::isfinite (value))
        return false;
    stored = juce::jlimit (0.0, 1.0, value);
    return true;
}

/** The colour a performer types: eight ARGB digits, or six RGB digits for an opaque colour, other
    characters skipped. Any other count names none: "green" would be a transparent 0xee, and a
    title in it would vanish. */
std::optional<juce::Colour> colourOf (const juce::String& text)
{
    // "#FF8000" leaves six digits, while "0xFF8000" leaves seven, as its leading 0 counts, and so
    // names no colour.
    const auto digits = text.retainCharacters ("0123456789abcdefABCDEF");
    if (digits.length() != 6 && digits.length() != 8)
        return std::nullopt;
    const auto colour = juce::Colour::fromString (digits);
    // Six digits parse with an alpha of 0, which would be invisible, so "ff8000" is raised to
    // ffff8000 here.
    return digits.length() == 6 ? colour.withAlpha ((juce::uint8) 0xff) : colour;
}
} // namespace titler_commands

TitlerCommands::TitlerCommands (RenderPoster poster) : post (std::move (poster))
{
    registerCommands();
}

TitlerCommands::~TitlerCommands() = default;

void TitlerCommands::registerCommands()
{
    using namespace control;
    using Self = TitlerCommands;
    setFamily (FamilyIndex (family), DeviceIndex (device), "Titler");
    // The command number doubles as the control's index, and publish builds its address from the
    // same number; the two must stay equal for a published value to carry its control's index.
    const auto add = [this] (Control* c, int command, const char* id, const char* name) {
        addControl (core::Owned<Control> (c), ControlIndex ((std::uint32_t) command), id, name, ioInOut, false);
    };
    add (new StringMethodValueControl<Self> (this, &Self::setText, &Self::getText), textCommand, "TitlerText", "Titler Text");
    add (new LogicMethodValueControl<Self> (this, &Self::setTextVisible, &Self::isTextVisible), textVisibleCommand,
         "TitlerTextVisible", "Titler Text Visible");
    add (new NormalMethodValueControl<Self> (this, &Self::setTextSize, &Self::getTextSize), textSizeCommand, "TitlerTextSize",
         "Titler Text Size");
    add (new StringMethodValueControl<Self> (this, &Self::setTextColour, &Self::getTextColour), textColourCommand,
         "TitlerTextColour", "Titler Text Colour");
    add (new StringMethodValueControl<Self> (this, &Self::setTextFont, &Self::getTextFont), textFontCommand, "TitlerTextFont",
         "Titler Text Font");
    add (new LogicMethodValueControl<Self> (this, &Self::setTextBold, &Self::isTextBold), textBoldCommand, "TitlerTextBold",
         "Titler Text Bold");
    add (new LogicMethodValueControl<Self> (this, &Self::setTextItalic, &Self::isTextItalic), textItalicCommand,
         "TitlerTextItalic", "Titler Text Italic");
    add (new StringMethodValueControl<Self> (this, &Self::setImagePath, &Self::getImagePath), imagePathCommand,
         "TitlerImagePath", "Titler Image Path");
    add (new LogicMethodValueControl<Self> (this, &Self::setImageVisible, &Self::isImageVisible), imageVisibleCommand,
         "TitlerImageVisible", "Titler Image Visible");
    add (new NormalMethodValueControl<Self> (this, &Self::setImageScale, &Self::getImageScale), imageScaleCommand,
         "TitlerImageScale", "Titler Image Scale");
    // This comes last, so that the centre is given the object with its controls already added.
    if (auto* centre = ControlCenter::getInstance())
        centre->addControllable (*this);
}

void TitlerCommands::publish (int command, const control::ControlValue& value)
{
    if (auto* centre = control::ControlCenter::getInstance())
        centre->postControlState (control::ControlState (
            control::ControlAddress (control::FamilyIndex (family), control::DeviceIndex (device),
                                     control::ControlIndex ((std::uint32_t) command)),
            value));
}

// Callers must hold the lock, and the fields are read directly because the getters would lock the
// same std::mutex a second time, which it does not allow. Bold and italic go out as one number:
// bold alone is 1, italic alone 2, both 3.
void TitlerCommands::postTextStyle()
{
    using namespace video::RenderCommands;
    post (SetTitlerTextSize, textSize);
    post (SetTitlerTextFont, font);
    post (SetTitlerTextStyle, (bold ? juce::Font::bold : 0) | (italic ? juce::Font::italic : 0));
    post (SetTitlerTextColour, colour.toString());
}

void TitlerCommands::setText (const juce::String& newText)
{
    {
        // Posting inside the lock keeps the posts in the same order as the stored values when two
        // threads set at once. Style and visibility are sent along with each text, even when they
        // have not changed.
        const std::lock_guard<std::mutex> guard (lock);
        text = newText;
        post (video::RenderCommands::SetTitlerText, text);
        postTextStyle();
        post (video::RenderCommands::SetTitlerTextVisible, textVisible);
    }
    // Publishing waits until the lock is free: a receiver that called getText in turn would
    // otherwise block on it.
    publish (textCommand, control::ControlValue::string (newText));
}

void TitlerCommands::setTextVisible (bool visible)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        textVisible = visible;
        post (video::RenderCommands::SetTitlerTextVisible, visible);
    }
    publish (textVisibleCommand, control::ControlValue::logic (visible));
}

void TitlerCommands::setTextSize (double size)
{
    // The clamped value is copied out so that it can be published after the lock is released: 1.2
    // goes out as 1. A rejected size returns early, with no post and no publish.
    double stored = 0.0;
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (! titler_commands::storeShare (textSize, size))
            return;
        stored = textSize;
        post (video::RenderCommands::SetTitlerTextSize, stored);
    }
    publish (textSizeCommand, control::ControlValue::normal (stored));
}

void TitlerCommands::setTextColour (const juce::String& text)
{
    const auto chosen = titler_commands::colourOf (text);
    if (! chosen.has_value())
    {
        // getTextColour takes the lock itself, so this call must stay outside the guarded block
        // below.
        publish (textColourCommand, control::ControlValue::string (getTextColour())); // the field shows what holds
        return;
    }
    {
        const std::lock_guard<std::mutex> guard (lock);
        colour = *chosen;
        post (video::RenderCommands::SetTitlerTextColour, colour.toString());
    }
    // The parsed form is published, not the typed one: "#ff8000" comes back as "ffff8000".
    publish (textColourCommand, control::ControlValue::string (chosen->toString()));
}

void TitlerCommands::setTextFont (const juce::String& typeface)
{
    // Outer spaces are dropped before the name is stored. A blank name is ignored and, unlike a
    // refused colour, publishes nothing.
    const auto name = typeface.trim();
    if (name.isEmpty())
        return;
    {
        const std::lock_guard<std::mutex> guard (lock);
        font = name;
        post (video::RenderCommands::SetTitlerTextFont, font);
    }
    publish (textFontCommand, control::ControlValue::string (name));
}

void TitlerCommands::setTextBold (bool on)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        bold = on;
        // The style command carries both flags in one number, so a change of one has to send the
        // other with it.
        postTextStyle();
    }
    publish (textBoldCommand, control::ControlValue::logic (on));
}

void TitlerCommands::setTextItalic (bool on)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        italic = on;
        postTextStyle();
    }
    publish (textItalicCommand, control::ControlValue::logic (on));
}

void TitlerCommands::setImagePath (const juce::String& path)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        imagePath = path;
        // The scale is posted before the load and the visibility after it, both from the stored
        // settings, so a new image takes over the current ones. An empty path is posted like any
        // other.
        post (video::RenderCommands::SetTitlerImageScale, imageScale);
        post (video::RenderCommands::LoadTitlerImage, path);
        post (video::RenderCommands::SetTitlerImageVisible, imageVisible);
    }
    publish (imagePathCommand, control::ControlValue::string (path));
}

void TitlerCommands::setImageVisible (bool visible)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        imageVisible = visible;
        post (video::RenderCommands::SetTitlerImageVisible, visible);
    }
    publish (imageVisibleCommand, control::ControlValue::logic (visible));
}

void TitlerCommands::setImageScale (double scale)
{
    double stored = 0.0;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // As with the text size, a NaN or infinite scale ends here and the last accepted one stays
        // in force.
        if (! titler_commands::storeShare (imageScale, scale))
            return;
        stored = imageScale;
        post (video::RenderCommands::SetTitlerImageScale, stored);
    }
    publish (imageScaleCommand, control::ControlValue::normal (stored));
}

// The getters return copies made while the lock is held, so a string that a setter is replacing on
// another thread is not read halfway.
juce::String TitlerCommands::getText() { const std::lock_guard<std::mutex> guard (lock); return text; }
bool TitlerCommands::isTextVisible() { const std::lock_guard<std::mutex> guard (lock); return textVisible; }
double TitlerCommands::getTextSize() { const std::lock_guard<std::mutex> guard (lock); return textSize; }
juce::String TitlerCommands::getTextColour() { const std::lock_guard<std::mutex> guard (lock); return colour.toString(); }
juce::String TitlerCommands::getTextFont() { const std::lock_guard<std::mutex> guard (lock); return font; }
bool TitlerCommands::isTextBold() { const std::lock_guard<std::mutex> guard (lock); return bold; }
bool TitlerCommands::isTextItalic() { const std::lock_guard<std::mutex> guard (lock); return italic; }
juce::String TitlerCommands::getImagePath() { const std::lock_guard<std::mutex> guard (lock); return imagePath; }
bool TitlerCommands::isImageVisible() { const std::lock_guard<std::mutex> guard (lock); return imageVisible; }
double TitlerCommands::getImageScale() { const std::lock_guard<std::mutex> guard (lock); return imageScale; }

} // namespace marlowfen_engine_video
