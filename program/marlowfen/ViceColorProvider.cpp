#include "program/marlowfen/ViceColorProvider.h"

namespace marlowfen_program
{

namespace vice_color_provider
{
    // 0x20 in the top byte, the library in the next, the widget in the next, the colour's index
    // last. "innactiveText" is spelled as stored skins spell it.
    const ColourTableProvider::Entry entries[] = {
        { "vice::HeaderComponentColourIds::background", 0x20100100 },
        { "vice::HeaderComponentColourIds::text", 0x20100101 },
        { "vice::HeaderComponentColourIds::activeText", 0x20100102 },
        { "vice::HeaderComponentColourIds::innactiveText", 0x20100103 },
        { "vice::HeaderComponentColourIds::topLine", 0x20100104 },
        { "vice::HeaderComponentColourIds::gradientStart", 0x20100105 },
        { "vice::HeaderComponentColourIds::gradientStop", 0x20100106 },
        { "vice::HeaderComponentColourIds::bottomLine", 0x20100107 },
        { "vice::HeaderComponentColourIds::highlight", 0x20100108 },
        { "vice::HeaderComponentColourIds::subText", 0x20100109 },
        { "vice::ViceTreeViewColourIds::highlight", 0x20100200 },
        { "vice::ScrollBoxColourIds::background", 0x20100300 },
        { "vice::ScrollBoxColourIds::outline", 0x20100301 },
        { "vice::ScrollBoxColourIds::text", 0x20100302 },
        { "vice::TransientInfoColourIds::background", 0x20100400 },
        { "vice::TransientInfoColourIds::outline", 0x20100401 },
        { "vice::TransientInfoColourIds::text", 0x20100402 },
    };
} // namespace vice_color_provider

ViceColorProvider::ViceColorProvider() : ColourTableProvider (vice_color_provider::entries)
{
}

} // namespace marlowfen_program
