// Calderwave's entry point: the program object lives on this stack for the whole process.
#include "program/product/CalderwaveProgram.h"
#include "base/vice/TextUtilities.h"
#include "platform/process/EndWithParent.h"
#include "video/media/ShaderTrial.h"

#include <cstring>

#include <malloc.h>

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

    // A user's shader tried before the renderer takes it: nothing of the program starts.
    if (argc > 2 && std::strcmp (argv[1], video::ShaderTrial::trialArgument) == 0)
    {
        platform::endWithParent();
        const auto path = vice::textFromOutside (argv[2], std::strlen (argv[2]), vice::InvalidUtf8::refuse);
        return path.has_value() ? video::ShaderTrial::runInChild (*path) : 1;
    }

    // The allocator would give each of the many threads that allocate at some time (loaders, the
    // renderer, the skin's scripts, the toolkit's) a heap of its own, each keeping what it once
    // held; none of them allocates often enough to wait on a shared one, and the audio threads
    // never allocate.
    mallopt (M_ARENA_MAX, 2);

    CalderwaveProgram program;
    return program.run (argc, argv);
}
