/*
 * Plays strokes from a fixed set of slots, where a null stroke marks a free one. Start picks a
 * slot; Mix adds the strokes to the output and frees slots whose stroke or fade has ended. Choke,
 * mute and steal share one linear fade, and a stolen voice is copied to a second array so that its
 * slot can be reused at once.
 */
#include "platform/sequencer/voice_pool.h"

#include <algorithm>
#include <cmath>

namespace tamboro::platform {
namespace {

constexpr double kChokeFadeSeconds = 0.004; // a closing hi-hat damps within a few ms
constexpr double kMuteFadeSeconds = 0.010;
constexpr double kStealFadeSeconds = 0.002;

int FadeFrames(double seconds, int sampleRate) {
    // At least one frame, because MixVoice divides by the fade length. At 48000 Hz the choke, mute
    // and steal fades take 192, 480 and 96 frames.
    return std::max(1, static_cast<int>(std::lround(seconds * sampleRate)));
}

} // namespace

// At least one slot in each array, so the searches for a voice or tail to replace have one to
// find.
VoicePool::VoicePool(int voices, int sampleRate)
    : voices_(static_cast<std::size_t>(std::max(voices, 1))),
      tails_(static_cast<std::size_t>(std::max(voices, 1))),
      chokeFadeFrames_(FadeFrames(kChokeFadeSeconds, sampleRate)),
      muteFadeFrames_(FadeFrames(kMuteFadeSeconds, sampleRate)),
      stealFadeFrames_(FadeFrames(kStealFadeSeconds, sampleRate)) {}

void VoicePool::FadeOut(Voice& voice, int frames) {
    // A fade that already ends sooner is left alone. With 240 of 480 frames left and 192 asked
    // for, the gains are halved and a new 192-frame ramp starts.
    if (voice.fadeLeft < 0 || voice.fadeLeft > frames) {
        // Restart the ramp from the voice's present level, so a fade never jumps up.
        const float level = voice.fadeLeft < 0 ? 1.0f
                                               : static_cast<float>(voice.fadeLeft) /
                                                     static_cast<float>(voice.fadeFrames);
        voice.gain.left *= level;
        voice.gain.right *= level;
        voice.fadeLeft = frames;
        voice.fadeFrames = frames;
    }
}

void VoicePool::KeepFadingTail(const Voice& stolen) {
    auto slot = std::find_if(tails_.begin(), tails_.end(),
                             [](const Voice& tail) { return tail.stroke == nullptr; });
    if (slot == tails_.end()) {
        // Every tail is busy: replace the one closest to its end.
        slot = std::min_element(tails_.begin(), tails_.end(), [](const Voice& a, const Voice& b) {
            return a.fadeLeft < b.fadeLeft;
        });
    }
    *slot = stolen;
    FadeOut(*slot, stealFadeFrames_);
}

VoicePool::Voice& VoicePool::FreeOrStolenVoice() {
    const auto free = std::find_if(voices_.begin(), voices_.end(),
                                   [](const Voice& voice) { return voice.stroke == nullptr; });
    if (free != voices_.end()) {
        return *free;
    }
    Voice& oldest =
        *std::min_element(voices_.begin(), voices_.end(),
                          [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    // Copied out before Start overwrites the slot. The returned voice still holds the old stroke,
    // so the caller must replace it whole.
    KeepFadingTail(oldest);
    ++stolen_;
    return oldest;
}

void VoicePool::Start(const VoiceStart& start) {
    if (start.stroke == nullptr || start.stroke->Frames() == 0) {
        return;
    }
    // Choking runs before the new voice takes a slot, so a stroke never fades itself. A choked
    // voice still counts as busy while it fades.
    if (start.chokeGroup >= 0) {
        for (Voice& voice : voices_) {
            if (voice.stroke != nullptr && voice.chokeGroup == start.chokeGroup) {
                FadeOut(voice, chokeFadeFrames_);
            }
        }
    }
    Voice& voice = FreeOrStolenVoice();
    voice =
        Voice{start.stroke, 0, start.gain, start.sequencer, start.chokeGroup, nextSerial_++, -1, 0};
}

void VoicePool::Mute(int sequencer) {
    for (Voice& voice : voices_) {
        if (voice.stroke != nullptr && voice.sequencer == sequencer) {
            FadeOut(voice, muteFadeFrames_);
        }
    }
}

void VoicePool::MixVoice(Voice& voice, float* out, int frames) {
    const float* source = voice.stroke->samples.data() + voice.position;
    auto count =
        static_cast<int>(std::min<std::int64_t>(frames, voice.stroke->Frames() - voice.position));
    if (voice.fadeLeft < 0) {
        const float left = voice.gain.left;
        const float right = voice.gain.right;
        for (int i = 0; i < count; ++i) {
            out[2 * i] += source[i] * left;
            out[2 * i + 1] += source[i] * right;
        }
    } else {
        count = std::min(count, voice.fadeLeft);
        const float step = 1.0f / static_cast<float>(voice.fadeFrames);
        for (int i = 0; i < count; ++i) {
            // The ramp falls by one step a frame: a fade of 192 frames goes from 1 down to 1/192,
            // and fadeLeft carries it over into the next block.
            const float sample = source[i] * step * static_cast<float>(voice.fadeLeft - i);
            out[2 * i] += sample * voice.gain.left;
            out[2 * i + 1] += sample * voice.gain.right;
        }
        voice.fadeLeft -= count;
    }
    voice.position += count;
    if (voice.position >= voice.stroke->Frames() || voice.fadeLeft == 0) {
        voice.stroke = nullptr;
    }
}

void VoicePool::Mix(float* out, int frames) {
    // A negative count would move the positions backwards.
    if (frames <= 0) {
        return;
    }
    for (Voice& voice : voices_) {
        if (voice.stroke != nullptr) {
            MixVoice(voice, out, frames);
        }
    }
    for (Voice& tail : tails_) {
        if (tail.stroke != nullptr) {
            MixVoice(tail, out, frames);
        }
    }
}

// Voices that are fading count; stolen ones in tails_ do not.
int VoicePool::ActiveVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& voice) {
        return voice.stroke != nullptr;
    }));
}

} // namespace tamboro::platform
