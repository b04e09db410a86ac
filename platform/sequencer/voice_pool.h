#pragma once

#include "platform/sequencer/sound_bank.h"

#include <cstdint>
#include <vector>

namespace tamboro::platform {

/// What one new voice plays.
struct VoiceStart {
    const SoundSample* stroke = nullptr;
    PanGains gain{1.0f, 1.0f}; ///< every gain of the note multiplied together, per channel
    int sequencer = 0;         ///< the sequencer that started it (muting fades its voices)
    int chokeGroup = -1;       ///< -1: none
};

/// The sampler's one-shot voices: a fixed pool allocated by the constructor. Starting,
/// fading and mixing never allocate. A stroke plays to its end (drums ring out) unless it
/// is choked, muted or stolen, which fade it out in a few milliseconds instead of cutting.
class VoicePool {
public:
    VoicePool(int voices, int sampleRate);

    /// Starts a voice at the next mixed frame. Sounding voices of the same choke group fade
    /// out; when every voice is busy the oldest is taken over (and fades out on the side).
    void Start(const VoiceStart& start);
    /// Fades out every voice that `sequencer` started.
    void Mute(int sequencer);
    /// Adds the next `frames` frames of every voice, panned, to interleaved stereo `out`.
    void Mix(float* out, int frames);

    int ActiveVoices() const;
    int Capacity() const { return static_cast<int>(voices_.size()); }
    std::uint64_t Stolen() const { return stolen_; }

private:
    struct Voice {
        const SoundSample* stroke = nullptr; ///< nullptr: free
        std::int64_t position = 0;           ///< next frame of the stroke
        PanGains gain;
        int sequencer = 0;
        int chokeGroup = -1;
        std::uint64_t serial = 0; ///< start order, for stealing the oldest
        int fadeLeft = -1;        ///< frames left of the fade-out; -1: not fading
        int fadeFrames = 0;       ///< length of the fade-out under way
    };

    static void FadeOut(Voice& voice, int frames);
    static void MixVoice(Voice& voice, float* out, int frames);
    Voice& FreeOrStolenVoice();
    void KeepFadingTail(const Voice& stolen);

    std::vector<Voice> voices_;
    std::vector<Voice> tails_; ///< stolen voices finishing their fade-out
    std::uint64_t nextSerial_ = 0;
    std::uint64_t stolen_ = 0;
    int chokeFadeFrames_;
    int muteFadeFrames_;
    int stealFadeFrames_;
};

} // namespace tamboro::platform
