#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** A user shader file tried in a child process before the render thread compiles it. A GL compile
    or draw cannot be interrupted, and a software renderer compiles much of a program at its first
    draw: a file whose compile or first frame hangs the driver, or crashes it, would freeze or end
    the whole program. The child (this program's own executable, started with trialArgument)
    compiles the file as the renderer does and draws it once in a hidden context under a deadline;
    the render thread takes the file only once the child came back in time.

    Verdicts are kept per file as it is on disk (path, size, modification time): a changed file is
    tried again. Without a trial program (the default) every file is taken as it is. Any thread. */
class ShaderTrial
{
public:
    enum class Verdict
    {
        pending, // being tried: not drawn yet
        safe,    // drawn in time, or refused by the compiler, which the render thread then tells
        hung,    // the child did not come back within the deadline
        crashed  // the child ended without drawing
    };

    static constexpr const char* trialArgument = "--calderwave-shader-trial";
    static constexpr int defaultDeadlineMs = 20000;

    /** The executable that runs trials; a file that does not exist turns trials off. */
    static void setTrialProgram (const juce::File& executable);
    /** How long a trial may take before its file is taken for hung (values ≤ 0 are ignored). */
    static void setDeadlineMs (int milliseconds);

    /** The verdict on the file as it is now; the first ask starts its trial and answers pending. */
    static Verdict verdictFor (const juce::File& file);

    /** What the performer reads of a file that is not drawn for its verdict. */
    static juce::String describe (Verdict verdict, const juce::File& file);

    /** The child's side: compiles the file and draws it once in a hidden context, then says how it
        went on its standard output. Its exit code. */
    static int runInChild (const juce::String& path);
};

} // namespace video
