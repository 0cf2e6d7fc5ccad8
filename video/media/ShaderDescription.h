#pragma once

#include "base/core/FileWatcher.h"
#include "video/media/IsfHeader.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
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
    };

    ~ShaderDescription() override;

    /** Render thread: reads, rewrites and compiles the file as the program `name`; off the render
        thread, an empty description without program. The caller owns the result. */
    static ShaderDescription* create (const juce::String& name, const juce::File& file);

    /** The rewriting of create, without Ogre. */
    static Rewritten rewrite (const juce::String& text, const IsfHeader& header, const juce::File& folder);

    /** The int uniform that carries an ISF bool input (the renderer feeds no bool uniforms); the
        input's name stands for it in the shader's text. */
    static juce::String boolUniformName (const juce::String& inputName);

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
    /** Ogre's compile report when the program did not compile; empty otherwise. */
    const juce::String& getCompileError() const noexcept { return compileError; }
    const juce::StringPairArray& getChannelInputs() const noexcept { return channelInputs; }
    juce::Array<ShaderInput> getInputs() const;
    /** New values of the header's inputs (a shader source's input commands); any thread. */
    void setInputs (const juce::Array<ShaderInput>& inputs);

private:
    ShaderDescription() = default;

    void compile();
    bool hasListeners();
    void handleFileAction (int watchId, const std::string& directory, const std::string& fileName,
                           core::FileWatcher::Listener::Action action, const std::string& oldFileName) override;

    juce::String name;
    juce::String text;
    juce::String compileError;
    bool compiled = false;
    bool autoreload = false;
    int kind = plain;
    juce::StringPairArray channelInputs { true };
    IsfHeader header;
    juce::File file;
    std::mutex listenerLock; // the watcher's thread notifies while the render thread adds and removes
    std::vector<Listener*> listeners;
    std::atomic<int> watchId { -1 };
    mutable std::mutex textLock; // the watcher's thread re-reads text and header

    JUCE_DECLARE_NON_COPYABLE (ShaderDescription)
};

} // namespace video
