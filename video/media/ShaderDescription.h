#pragma once

#include "base/core/FileWatcher.h"
#include "video/media/IsfHeader.h"
#include "video/media/ShaderTrial.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace video
{

/** A user shader file (GLSL, optionally with an ISF header or shadertoy pragmas) read, rewritten
    into a fragment program Ogre compiles, and watched while somebody listens.

    create and everything touching Ogre run on the render thread; file changes are reported on the
    file watcher's thread, where listeners only note them. */
class ShaderDescription : private core::FileWatcher::Listener
{
public:
    enum Kind
    {
        plain = 1,
        shadertoy = 2,
        isf = 4
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Watcher thread: the file changed; only note it. */
        virtual void shaderDescriptionChanged (ShaderDescription*) {}
    };

    /** The text of a file rewritten for Ogre, what it declares and the shadertoy channels it names. */
    struct Rewritten
    {
        juce::String text;
        int kind = plain;
        /** Channel name ("iChannel0", case ignored) → "audio", "%builtin%/name" or a file inside the shader's folder. */
        juce::StringPairArray channels { true };
        /** An ISF file's imported pictures: sampler name → a file inside the shader's folder, or
            empty for a path that leads elsewhere (the sampler then reads black). */
        juce::StringPairArray imports { false };
    };

    ~ShaderDescription() override;

    /** Render thread: reads, rewrites and compiles the file as the program `name`; off the render
        thread, an empty description without program. The caller owns the result. */
    static ShaderDescription* create (const juce::String& name, const juce::File& file);

    /** A file's programs as create rewrites them: the fragment program and the file's own
        vertex program (empty without one). Without Ogre, for a shader trial's child. */
    struct Programs
    {
        juce::String fragment, vertex;
    };
    static Programs readPrograms (const juce::File& shaderFile);

    /** The rewriting of create, without Ogre. */
    static Rewritten rewrite (const juce::String& text, const IsfHeader& header, const juce::File& folder);
    /** The rewriting of an ISF file's own vertex shader (the ".vs" beside a ".fs"): the standard
        values, the header's inputs and isf_vertShaderInit declared before its text. */
    static juce::String rewriteVertex (const juce::String& text, const IsfHeader& header);

    /** The int uniform that carries an ISF bool or event input (the renderer feeds no bool
        uniforms); the shader's bool of the input's name is set from it. */
    static juce::String boolUniformName (const juce::String& inputName);

    /** Whether an ISF input of that type is a picture the shader samples (an image, or the sound's
        wave or spectrum). */
    static bool isPictureType (const juce::String& inputType);

    /** The vec2 uniform that carries a picture input's size in pixels, for IMG_SIZE and IMG_PIXEL. */
    static juce::String pictureSizeUniformName (const juce::String& inputName);

    void loadFile (const juce::File& newFile);
    /** Starts watching the file's folder when somebody listens, stops when nobody does. */
    void updateWatch();
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    bool isIsf() const noexcept { return header.isValid(); }
    juce::File getFile() const { return file; }
    juce::String getText() const;
    const juce::String& getName() const noexcept { return name; }
    int getKind() const noexcept { return kind; }
    bool isAutoReload() const noexcept { return autoreload; }
    bool isCompiled() const noexcept { return compiled; }
    /** Whether the file waits for its trial (ShaderTrial): it is made again once it has one. */
    bool isAwaitingTrial() const noexcept { return trialVerdict == ShaderTrial::Verdict::pending; }
    /** Why the program did not compile (the compiler's first error); empty when it compiled. */
    const juce::String& getCompileError() const noexcept { return compileError; }
    const juce::StringPairArray& getChannelInputs() const noexcept { return channelInputs; }
    const juce::StringPairArray& getImportedPictures() const noexcept { return importedPictures; }
    juce::Array<ShaderInput> getInputs() const;
    /** The passes of an ISF file; none for one pass into the picture. */
    std::vector<IsfPass> getPasses() const;
    /** The programs compiled for an ISF file of several passes, one a pass in order, each with its
        PASSINDEX a constant; none when the file has fewer than two passes or did not compile. */
    std::vector<std::string> getPassProgramNames() const;
    /** The program name of a pass's own program. */
    static juce::String passProgramName (const juce::String& programName, size_t passIndex);
    /** The vertex program compiled from the file's own vertex shader; empty when it has none. */
    juce::String getVertexProgramName() const;
    static juce::String vertexProgramName (const juce::String& programName);
    /** Render thread: unregisters the program and the passes' programs from Ogre. */
    void removePrograms();
    /** Tells the performer why a shader file is not drawn, in the notification bar and the
        developer console. Any thread. */
    static void tellFailure (const juce::String& fileName, const juce::String& why);
    /** New values of the header's inputs (a shader source's input commands); any thread. */
    void setInputs (const juce::Array<ShaderInput>& inputs);

private:
    ShaderDescription() = default;

    void compile();
    /** Compiles `source` as `programName`; a failure is told to the performer only when asked. */
    enum class Stage
    {
        fragment,
        vertex
    };
    bool compileProgram (const juce::String& programName, const juce::String& source, bool tellErrors, Stage stage = Stage::fragment);
    /** An ISF ".fs" file's vertex shader: the ".vs" of the same name beside it, when there is one. */
    juce::File vertexShaderFile() const;
    void readVertexShader();
    void compilePassPrograms();
    void removePassPrograms();
    /** Keeps why the program did not compile and tells the performer. */
    void reportCompileError (const juce::String& firstError);
    /** Keeps why the file is not drawn and tells the performer. */
    void refuse (const juce::String& why);
    bool hasListeners();
    void handleFileAction (int watchId, const std::string& directory, const std::string& fileName,
                           core::FileWatcher::Listener::Action action, const std::string& oldFileName) override;

    juce::String name;
    juce::String text;
    juce::String vertexText; // rewritten; empty without a vertex shader of the file's own
    juce::String compileError;
    bool compiled = false;
    ShaderTrial::Verdict trialVerdict = ShaderTrial::Verdict::safe;
    size_t passPrograms = 0;
    bool autoreload = false;
    int kind = plain;
    juce::StringPairArray channelInputs { true };
    juce::StringPairArray importedPictures { false };
    IsfHeader header;
    juce::File file;
    std::mutex listenerLock; // the watcher's thread notifies while the render thread adds and removes
    std::vector<Listener*> listeners;
    std::atomic<int> watchId { -1 };
    mutable std::mutex textLock; // the watcher's thread re-reads text and header

    JUCE_DECLARE_NON_COPYABLE (ShaderDescription)
};

} // namespace video
