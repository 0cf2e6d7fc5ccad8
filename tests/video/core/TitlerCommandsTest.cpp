#include "video/core/RenderCommands.h"
#include "video/core/TitlerCommands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace video_test
{
namespace titler_commands_test
{

using marlowfen_engine_video::TitlerCommands;
namespace Cmd = video::RenderCommands;

/** The render commands the titler's commands post, as "id argument", in their order. */
struct Posts
{
    TitlerCommands::RenderPoster poster()
    {
        return [this] (int id, const juce::var& argument) {
            const std::lock_guard<std::mutex> guard (lock);
            posted.add (juce::String (id) + " " + argument.toString());
        };
    }

    juce::StringArray take()
    {
        const std::lock_guard<std::mutex> guard (lock);
        auto taken = posted;
        posted.clear();
        return taken;
    }

    std::mutex lock;
    juce::StringArray posted;
};

juce::String post (int id, const juce::var& argument) { return juce::String (id) + " " + argument.toString(); }

TEST (TitlerCommands, WhatThePerformerChoseBeforeTheFirstTitleOrPictureHoldsForIt)
{
    // The renderer drops a text's style while it has no text, and a wish to show while it has
    // nothing to show: a new title or picture carries them.
    Posts posts;
    TitlerCommands titler (posts.poster());
    titler.setTextVisible (true);
    titler.setTextSize (0.4);
    titler.setTextColour ("ff00ff00");
    titler.setTextFont ("DejaVu Serif");
    titler.setTextBold (true);
    titler.setImageVisible (true);
    titler.setImageScale (0.25);
    posts.take();

    titler.setText ("LIVE");
    EXPECT_EQ (posts.take(), juce::StringArray (juce::Array<juce::String> { post (Cmd::SetTitlerText, "LIVE"), post (Cmd::SetTitlerTextSize, 0.4),
                                                  post (Cmd::SetTitlerTextFont, "DejaVu Serif"), post (Cmd::SetTitlerTextStyle, juce::Font::bold),
                                                  post (Cmd::SetTitlerTextColour, "ff00ff00"), post (Cmd::SetTitlerTextVisible, true) }));
    titler.setImagePath ("/home/vj/logo.png");
    EXPECT_EQ (posts.take(), juce::StringArray (juce::Array<juce::String> { post (Cmd::SetTitlerImageScale, 0.25), post (Cmd::LoadTitlerImage, "/home/vj/logo.png"),
                                                  post (Cmd::SetTitlerImageVisible, true) }));
    titler.setTextItalic (true);
    EXPECT_TRUE (posts.take().contains (post (Cmd::SetTitlerTextStyle, juce::Font::bold | juce::Font::italic)));
}

TEST (TitlerCommands, ValuesFromOutsideKeepTheTitleReadable)
{
    // What a remote app or a hand-typed field may send: a colour without digits, or RGB digits
    // that as ARGB would be transparent; shares beyond their range or not numbers at all.
    Posts posts;
    TitlerCommands titler (posts.poster());
    const struct
    {
        const char* typed;
        const char* kept;
    } colours[] = {
        { "ff00ff00", "ff00ff00" }, { "#FF00FF00", "ff00ff00" }, { "00ff00", "ff00ff00" }, { " 80ff0000 ", "80ff0000" },
        { "", "80ff0000" }, { "green", "80ff0000" }, { "#-- zz", "80ff0000" }, { "fff", "80ff0000" }, { "1ff00ff00", "80ff0000" },
    };
    for (const auto& colour : colours)
    {
        titler.setTextColour (colour.typed);
        EXPECT_EQ (titler.getTextColour(), colour.kept) << "typed: " << colour.typed;
    }

    const struct
    {
        double sent, kept;
    } shares[] = { { 0.3, 0.3 }, { std::nan (""), 0.3 }, { HUGE_VAL, 0.3 }, { -HUGE_VAL, 0.3 }, { 7.0, 1.0 }, { -2.0, 0.0 } };
    for (const auto& share : shares)
    {
        titler.setTextSize (share.sent);
        titler.setImageScale (share.sent);
        EXPECT_EQ (titler.getTextSize(), share.kept) << share.sent;
        EXPECT_EQ (titler.getImageScale(), share.kept) << share.sent;
    }
    for (const auto& sent : posts.take())
        EXPECT_FALSE (sent.containsIgnoreCase ("nan") || sent.containsIgnoreCase ("inf")) << sent;

    // A blank typeface keeps the one there was.
    titler.setTextFont ("  ");
    EXPECT_EQ (titler.getTextFont(), "Arial");
}

TEST (TitlerCommands, ATitleSentFromTwoThreadsReachesTheRendererWithItsOwnStyle)
{
    // The skin's script and a remote app set the title and its style at once: each title posted
    // is followed by the style and visibility that were current with it, nothing in between.
    Posts posts;
    TitlerCommands titler (posts.poster());
    std::atomic<bool> go { false };
    std::thread texts ([&] {
        while (! go.load()) {}
        for (int i = 0; i < 300; ++i)
            titler.setText ("TITLE " + juce::String (i));
    });
    std::thread styles ([&] {
        while (! go.load()) {}
        for (int i = 0; i < 300; ++i)
        {
            titler.setTextBold (i % 2 == 0);
            titler.setTextSize ((i % 10) / 10.0);
            titler.setTextVisible (i % 3 != 0);
        }
    });
    std::thread reader ([&] {
        while (! go.load()) {}
        for (int i = 0; i < 300; ++i)
            EXPECT_TRUE (titler.getText().isEmpty() || titler.getText().startsWith ("TITLE "));
    });
    go.store (true);
    texts.join();
    styles.join();
    reader.join();

    const auto sent = posts.take();
    int titles = 0;
    for (int i = 0; i < sent.size(); ++i)
    {
        if (! sent[i].startsWith (juce::String (Cmd::SetTitlerText) + " "))
            continue;
        ++titles;
        ASSERT_LT (i + 5, sent.size());
        const auto title = sent[i];
        for (const int id : { Cmd::SetTitlerTextSize, Cmd::SetTitlerTextFont, Cmd::SetTitlerTextStyle, Cmd::SetTitlerTextColour, Cmd::SetTitlerTextVisible })
            EXPECT_TRUE (sent[++i].startsWith (juce::String (id) + " ")) << "after " << title << " came " << sent[i];
    }
    EXPECT_EQ (titles, 300);
    EXPECT_EQ (titler.getText(), "TITLE 299");
}

} // namespace titler_commands_test
} // namespace video_test
