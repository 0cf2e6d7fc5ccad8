#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vice
{

/** The main window's appearance and geometry defaults. The program object owns one and the main window
    reads it, storing back position, size and the maximised state. */
struct WindowSettings
{
    bool resizable = true;
    bool maximised = false;
    bool usesNativeTitleBar = true;
    bool titleBarTextCentred = true;
    juce::Colour backgroundColour { 0xff000000 };
    int minimumWidth = 1280, minimumHeight = 720; // also the window's first size
    int maximumWidth = 2048, maximumHeight = 2048;
    int x = 100, y = 100;                         // the remembered position
    int width = 1280, height = 720;               // the remembered size
};

} // namespace vice
