#pragma once

#include "base/core/Clonable.h"

namespace settings
{

/** Root of setting editors and custom value kinds: clone gives a heap copy owned by the caller. */
template <typename T>
using Clonable = core::Clonable<T>;

} // namespace settings
