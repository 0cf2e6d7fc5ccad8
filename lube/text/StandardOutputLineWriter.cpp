#include "lube/text/StandardOutputLineWriter.h"

#include <iostream>

namespace lube
{

StandardOutputLineWriter::StandardOutputLineWriter() : OStreamLineWriter (std::cout) {}

} // namespace lube
