#pragma once

namespace video
{

class FxModel;

/** What shows an FX of the FX box: a plane. While its FX is disabled, the box gives it the
    neutral model instead of its own. Render thread. */
class FxTarget
{
public:
    virtual ~FxTarget() = default;

    /** Pushes what the flags say changed of the model to the shader. */
    virtual void applyFx (int fxIndex, FxModel* model, bool shaderChanged, bool parametersChanged, bool clockChanged,
                          bool audioChanged) = 0;

    virtual bool isFxEnabled() const { return fxEnabled; }
    virtual void setFxEnabled (bool enabled) { fxEnabled = enabled; }

private:
    bool fxEnabled = true;
};

} // namespace video
