/*
 * Expands a bar into a flat list of timed drum notes, repeat after repeat. A stroke's drum and
 * step give a key, the key finds its voice, and the voice supplies the note number and the next
 * velocity of its cycle.
 */
#include "app/export/drum_performance.h"

#include "app/audio/sound_player.h"
#include "app/audio/swing_feel.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tamboro {
namespace {

constexpr int STEPS_PER_BEAT = static_cast<int>(SLOTS_PER_QUARTER);

// The result points into the caller's span. A voice with no velocities counts as missing, which
// keeps the modulo in PlayedStrokes from dividing by zero.
const DrumVoice* VoiceOfKey(std::span<const DrumVoice> voices, int key) {
    const auto found = std::find_if(voices.begin(), voices.end(),
                                    [key](const DrumVoice& v) { return v.key == key; });
    return found != voices.end() && !found->velocities.empty() ? &*found : nullptr;
}

} // namespace

std::vector<DrumStroke> PlayedStrokes(const Bar& bar, int bars, std::span<const DrumVoice> voices,
                                      double swing) {
    std::vector<DrumStroke> strokes;
    // Declared outside the repeat loop so the velocity cycle runs on across bar lines: with
    // velocities 100 and 90, three strokes of one key take 100, 90, 100.
    std::map<int, std::size_t> strokesOfKey;
    const std::vector<BarStroke> barStrokes = bar.Strokes();
    for (int repeat = 0; repeat < bars; ++repeat) {
        for (const BarStroke& stroke : barStrokes) {
            const int step = static_cast<int>(stroke.slot);
            const int key = SoundPlayer::StrokeKey(stroke.drum, step);
            const DrumVoice* played = VoiceOfKey(voices, key);
            if (played == nullptr) {
                continue;
            }
            std::size_t& count = strokesOfKey[key];
            const int loudest = played->velocities[count++ % played->velocities.size()];
            const auto velocity = static_cast<int>(
                std::lround(static_cast<float>(loudest) * HitVelocity(stroke.hit)));
            // A stroke lasts until its grid's next slot, so strokes never overlap.
            const double beat = repeat * static_cast<double>(QUARTERS_PER_BAR) + stroke.beat;
            const double slotBeats = 1.0 / static_cast<double>(SlotsOf(stroke.grid));
            // Both ends go through the same swing mapping. At swing 2/3, a sixteenth at beat 0.25
            // runs from step 1.33 to 2.67.
            strokes.push_back(
                DrumStroke{StrokeStep(beat, stroke.grid, STEPS_PER_BEAT, swing),
                           StrokeStep(beat + slotBeats, stroke.grid, STEPS_PER_BEAT, swing),
                           played->gmNote, std::clamp(velocity, 1, 127)});
        }
    }
    return strokes;
}

} // namespace tamboro
