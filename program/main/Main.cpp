// Calderwave's entry point: the program object lives on this stack for the whole process.
#include "program/product/CalderwaveProgram.h"
#include "platform/process/EndWithParent.h"

#include <cstring>

namespace juce
{
// The toolkit's web browser runs its page in a copy of this program started with this flag.
int juce_gtkWebkitMain (int argc, const char* argv[]);
} // namespace juce

int main (int argc, char* argv[])
{
    // The browser's copy is handed to the toolkit before anything of the program starts or reads
    // its command line.
    if (argc > 1 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0)
    {
        platform::endWithParent();
        return juce::juce_gtkWebkitMain (argc, const_cast<const char**> (argv));
    }

    CalderwaveProgram program;
    return program.run (argc, argv);
}
