/*
 * Builds each picture in code from simple shapes and returns a new drawable that the caller owns,
 * so rows share none. The icons pass through one helper that fills a path with a single colour.
 */
#include "engine/packs/StorePictures.h"

namespace marlowfen_engine
{

namespace store_pictures
{
std::unique_ptr<juce::Drawable> filled (const juce::Path& path, juce::Colour colour)
{
    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    drawable->setFill (colour);
    return drawable;
}
} // namespace store_pictures

std::unique_ptr<juce::Drawable> StorePictures::header (bool video)
{
    auto picture = std::make_unique<juce::DrawableRectangle>();
    picture->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 1136.0f, 176.0f)));
    const auto colour = video ? juce::Colour (0xff3a1f5c) : juce::Colour (0xff0b3d6b);
    // A linear gradient from the top left corner to the bottom right one; its end points repeat
    // the rectangle's size and have to change with it.
    picture->setFill (juce::FillType (juce::ColourGradient (colour, 0.0f, 0.0f, colour.darker (0.8f), 1136.0f, 176.0f, false)));
    return picture;
}

std::unique_ptr<juce::Drawable> StorePictures::play()
{
    juce::Path triangle;
    // The upright edge is on the left and the tip at (17, 10), halfway down, so the triangle
    // points right.
    triangle.addTriangle (0.0f, 0.0f, 0.0f, 20.0f, 17.0f, 10.0f);
    return store_pictures::filled (triangle, juce::Colours::white);
}

std::unique_ptr<juce::Drawable> StorePictures::stop()
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 16.0f, 16.0f);
    return store_pictures::filled (square, juce::Colours::white);
}

std::unique_ptr<juce::Drawable> StorePictures::bpm()
{
    juce::Path metronome;
    metronome.addTriangle (2.0f, 20.0f, 18.0f, 20.0f, 10.0f, 0.0f);
    return store_pictures::filled (metronome, juce::Colour (0xffd3d3d3));
}

std::unique_ptr<juce::Drawable> StorePictures::key()
{
    juce::Path note;
    note.addEllipse (2.0f, 14.0f, 8.0f, 6.0f);
    // The stem covers x from 9 to 10.5 and ends at y = 17, the middle of the head, which reaches x
    // = 10 there; the overlap joins the two.
    note.addRectangle (9.0f, 0.0f, 1.5f, 17.0f);
    return store_pictures::filled (note, juce::Colour (0xffd3d3d3));
}

} // namespace marlowfen_engine
