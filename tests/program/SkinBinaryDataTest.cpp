#include "program/marlowfen/SkinBinaryData.h"

#include <gtest/gtest.h>

namespace skin_binary_data_test
{

marlowfen_program::SkinBinaryData makeSkin()
{
    return { marlowfen_engine::builtInSkinFiles, marlowfen_engine::builtInSkinFilesCount,
             marlowfen_engine::getBinarySkinResource, "application.xml" };
}

} // namespace skin_binary_data_test

using skin_binary_data_test::makeSkin;

TEST (SkinBinaryData, ServesTheCompiledInFilesByTheirWholePath)
{
    const auto skin = makeSkin();
    const auto files = skin.listFiles();

    EXPECT_TRUE (files.contains ("application.xml"));
    EXPECT_TRUE (files.contains ("manifest.xml"));
    EXPECT_TRUE (files.contains ("images\\logo.svg"));

    EXPECT_TRUE (skin.readText ("application.xml").contains ("<application>"));
    EXPECT_EQ (skin.readText ("images/logo.svg"), skin.readText ("images\\logo.svg"));

    for (const auto* missing : { "application.xm", "application.xml ", "Application.xml", "images\\", "", "\\application.xml" })
    {
        int size = -1;
        EXPECT_EQ (marlowfen_engine::getBinarySkinResource (missing, size), nullptr) << missing;
        EXPECT_EQ (size, 0) << missing;
        EXPECT_EQ (skin.readText (missing), "") << missing;
        EXPECT_FALSE (skin.readImage (missing).isValid()) << missing;
        EXPECT_EQ (skin.readDrawable (missing), nullptr) << missing;
        EXPECT_EQ (skin.openInputStream (missing), nullptr) << missing;
    }
}

TEST (SkinBinaryData, StreamsTakeStoredPathsOnly)
{
    const auto skin = makeSkin();
    EXPECT_EQ (skin.openInputStream ("images/logo.svg"), nullptr);

    auto stream = skin.openInputStream ("images\\logo.svg");
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->readEntireStreamAsString(), skin.readText ("images/logo.svg"));
}

TEST (SkinBinaryData, DrawablesTakeParametersAndSliceMaps)
{
    const auto skin = makeSkin();

    auto plain = skin.readDrawable ("images/logo.svg");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getProperties()["slice-map"].toString(), "4 4 4 4");

    // The parameter's name is replaced throughout the file's text before it is read.
    auto red = skin.readDrawable ("images/logo.svg?FILLCOLOUR=ff0000");
    ASSERT_NE (red, nullptr);
    juce::Image picture (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (picture);
        red->drawAt (g, 0.0f, 0.0f, 1.0f);
    }
    EXPECT_EQ (picture.getPixelAt (20, 10), juce::Colours::red);

    EXPECT_NE (skin.readDrawable ("images\\pixels.png"), nullptr) << "images that are not SVG become drawables too";
}

TEST (SkinBinaryData, ImagesAreDecodedOnceAndCached)
{
    const auto skin = makeSkin();
    const auto image = skin.readImage ("images/pixels.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 2);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (juce::ImageCache::getFromHashCode (juce::String ("images/pixels.png").hashCode64()), image);
    EXPECT_FALSE (skin.readImage ("images/logo.svg").isValid()) << "an SVG is no bitmap";
}
