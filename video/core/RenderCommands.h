#pragma once

namespace video
{

/** The ids of the render commands every sender uses. A range id addresses one column (or row) by
    its offset from the first id of the range. Ids 0 and above lastId are not commands. */
namespace RenderCommands
{
enum Id : int
{
    SetMixerShader = 1,
    NoOperation = 2,
    SetAlpha = 3,
    SetColumnMuted = 4,
    SetHue = 5,
    SetContrast = 6,
    SetBrightness = 7,
    SetSaturation = 8,
    SetInputGrid = 9,
    SetPerspectiveX = 10,        ///< 10..13: corners 0..3
    SetPerspectiveY = 14,        ///< 14..17
    SetColumnBlendMode = 18,
    SetSlotActive = 39,          ///< 39..46: columns A..H, target the row
    SetColumnChromaKey = 49,     ///< 49..56
    SetColumnTransform = 59,     ///< 59..66
    SetSlotLooping = 69,         ///< 69..76, target the row
    ColumnLoopStarted = 79,      ///< 79..86, target the row
    ColumnLoopStopped = 89,      ///< 89..96
    ColumnLoopChanged = 99,      ///< 99..106
    SetSlotShaderInput = 109,    ///< 109..116, target the row
    SetColumnColour = 117,       ///< 117..124
    LoadSlotSource = 125,
    InstallSlotSource = 126,
    SlotCuePositionChanged = 127,
    SlotLocatorPositionChanged = 128,
    SlotLoopStarted = 129,
    SlotLoopStopped = 130,
    SlotLoopChanged = 131,
    SetSlotFxClock = 132,
    SlotPartialTrack = 133,
    SetSlotFx = 134,             ///< target the slot; a user FX uri on its picture (other text: none)
    SetClockValues = 135,
    SetFxActive = 136,
    SelectFxItem = 137,
    SetFxTarget = 138,
    SetFxParamX = 139,
    SetFxParamY = 140,
    SetRecordingFolder = 141,
    SetRecordingFileName = 142,
    SetRecordingFiles = 143,
    PrepareRecording = 144,
    StartRecording = 145,
    StopRecording = 146,
    StartOutputSharing = 147,
    StopOutputSharing = 148,
    SetTitlerImageVisible = 149,
    LoadTitlerImage = 150,
    SetTitlerImageScale = 151,
    SetTitlerImageOpacity = 152,
    SetTitlerImageJustification = 153,
    SetTitlerTextVisible = 155,
    SetTitlerText = 156,
    SetTitlerTextSize = 157,
    SetTitlerTextOutlineWidth = 158,
    SetTitlerTextOpacity = 159,
    SetTitlerTextJustification = 160,
    SetTitlerTextColour = 161,
    SetTitlerTextOutlineColour = 162,
    SetTitlerTextFont = 163,
    SetTitlerTextStyle = 164,
    SetTitlerTextPositionX = 166,
    SetTitlerTextPositionY = 167,
    RenderStillFrame = 169,
    lastId = 170
};

/** The number of columns of the per-column ranges. */
constexpr int numColumns = 8;
} // namespace RenderCommands

} // namespace video
