#pragma once

namespace marlowfen_engine::mini_fx_sheets
{

/** One built-in preset sheet, by its path below the presets' resource folder (backslash
    separators). */
struct EmbeddedFile
{
    const char* path;
    const unsigned char* bytes;
    int size;
};

/** The mini effects' built-in preset sheets, sorted by path. */
extern const EmbeddedFile presetSheets[];
extern const int presetSheetsCount;

} // namespace marlowfen_engine::mini_fx_sheets
