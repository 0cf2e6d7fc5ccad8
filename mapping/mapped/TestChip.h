#pragma once

#include "mapping/chips/TestChip.h"

namespace mapped
{

/** The test chip of the mapping layer with five pairs of action-kind pins added: nullary, logic,
    normal, polar and real actions. */
class TestChip : public mapping::TestChip
{
public:
    TestChip();
};

} // namespace mapped
