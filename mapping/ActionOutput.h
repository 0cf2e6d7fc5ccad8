#pragma once

#include "mapping/CommandSource.h"

namespace control
{

/** Base of the chips that turn graph values into commands on their "output" pin. */
class ActionOutput : public CommandSource
{
public:
    using CommandSource::CommandSource;
};

} // namespace control
