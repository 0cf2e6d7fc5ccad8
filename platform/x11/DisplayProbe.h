#pragma once

namespace platform
{

/** Whether the X display named by DISPLAY accepts a connection: without one, the toolkit cannot
    open a window. Opens and closes a connection of its own. Any thread. */
bool canOpenX11Display();

} // namespace platform
