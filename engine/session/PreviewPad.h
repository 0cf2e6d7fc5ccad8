#pragma once

#include "engine/session/Pad.h"

#include <atomic>

namespace marlowfen_engine
{

/** The pad that auditions library and store items before they go on the grid: a full pad with all
    pad commands, never saved, playing through the session's preview processor and playable without
    quantisation ("free play", command 115). The library and store cells listen to it.

    Message thread, except audioProcessorParameterChanged (the processor's block): it only notes
    that a free play ended and leaves the rest to the message thread. */
class PreviewPad : public Pad
{
public:
    static constexpr int freePlayCommand = 115, playingTrackIdCommand = 48;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void freePlayChanged (PreviewPad*, bool /*freePlay*/) {}
    };

    /** What the preview pad needs of the session. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** Clock bypassed or not running. */
        virtual bool isClockStopped() const = 0;
        /** Starts or stops the preview processor at the session's next block. Any thread. */
        virtual void setPreviewPlayState (bool playing, bool freePlay) = 0;
    };

    /** Registers the pad's commands (and free play) with the control centre and the mapper. */
    PreviewPad (DeviceMapper* mapper, Host& host);
    ~PreviewPad() override;

    /** On: plays at once, once through (play mode one-shot); off: stops and loops again. */
    void setFreePlay (bool on);
    bool isFreePlay() { return freePlay; }

    using Pad::addListener;
    using Pad::removeListener;
    /** Each listener once; null is ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void onPress (bool down) override;
    void setPlaying (bool play) override;
    void loadMedia (const juce::String& path) override;
    void audioProcessorParameterChanged (ombra::OmbraAudioProcessor* processor, int index, float value) override;

private:
    /** Brings the end of a free play to the message thread. */
    struct EndOfFreePlay : AudioStateRelay::Receiver
    {
        explicit EndOfFreePlay (PreviewPad& p) : pad (p) {}
        void handleRelayedState() override { pad.freePlayEnded(); }
        PreviewPad& pad;
    };

    Host& host;
    bool freePlay = false;
    std::atomic<bool> freePlayRunning { false };
    // Whether the pad was seen starting or playing since its free play began: only a stop after
    // that ends it (the stop of what it played before may still be on its way from the audio thread).
    std::atomic<bool> freePlayHeardStarting { false };
    juce::Array<Listener*> previewListeners;
    EndOfFreePlay endOfFreePlay { *this };

    void assignFreePlay (bool on);
    void publishFreePlay();
    void freePlayEnded();
};

} // namespace marlowfen_engine
