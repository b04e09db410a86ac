#include "app/listen/play_along_listener.h"

#include "app/audio/sound_player.h"
#include "app/profile/settings_manager.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

constexpr double BEATS_PER_BAR = 4.0;
// A bar's strokes are expected from half a bar before it starts, so an early first stroke
// finds its window.
constexpr double PLAN_AHEAD_BEATS = 2.0;
// A microphone's stroke is found this long after it sounds at most: strokes are judged
// missed only once it has had the time to arrive.
constexpr double MICROPHONE_FINDS_WITHIN_SECONDS = 0.05;
// Strokes closer than this sound as one to a microphone.
constexpr double TOGETHER_SECONDS = 0.001;

HitInput InputOf(platform::PadSource source) {
    switch (source) {
    case platform::PadSource::Keyboard:
        return HitInput::keyboard;
    case platform::PadSource::Midi:
        return HitInput::midi;
    case platform::PadSource::Microphone:
        return HitInput::microphone;
    }
    return HitInput::keyboard;
}

} // namespace

JudgeSummary CombineSummaries(const JudgeSummary& a, const JudgeSummary& b) {
    JudgeSummary sum;
    sum.strokes = a.strokes + b.strokes;
    sum.perfect = a.perfect + b.perfect;
    sum.good = a.good + b.good;
    sum.early = a.early + b.early;
    sum.late = a.late + b.late;
    sum.missed = a.missed + b.missed;
    sum.extras = a.extras + b.extras;
    if (sum.strokes > 0) {
        sum.onTimePercent =
            100.0 * static_cast<double>(sum.perfect + sum.good) / static_cast<double>(sum.strokes);
    }
    const auto na = static_cast<double>(a.Played());
    const auto nb = static_cast<double>(b.Played());
    if (na + nb > 0.0) {
        sum.meanOffsetMs = (na * a.meanOffsetMs + nb * b.meanOffsetMs) / (na + nb);
        const double squares = na * (a.spreadMs * a.spreadMs + a.meanOffsetMs * a.meanOffsetMs) +
                               nb * (b.spreadMs * b.spreadMs + b.meanOffsetMs * b.meanOffsetMs);
        sum.spreadMs =
            std::sqrt(std::max(0.0, squares / (na + nb) - sum.meanOffsetMs * sum.meanOffsetMs));
    }
    return sum;
}

SettingsManager* PlayAlongListener::Hub() const {
    if (SettingsManager* hub = settings.Get()) {
        return hub;
    }
    return SettingsManager::Instance();
}

std::uint64_t PlayAlongListener::JudgedFrame(std::size_t stroke) const {
    return stroke < judgedAt.size() ? judgedAt[stroke] : 0;
}

std::uint64_t PlayAlongListener::HitFrame(std::size_t hit) const {
    return hit < hitFrames.size() ? hitFrames[hit] : 0;
}

int PlayAlongListener::StrokeSlot(std::size_t stroke) const {
    return stroke < slots.size() ? slots[stroke] : 0;
}

JudgeSummary PlayAlongListener::SessionSummary() const {
    JudgeSummary summary = judge ? judge->Summary() : JudgeSummary{};
    for (const JudgeSummary& part : earlierParts) {
        summary = CombineSummaries(part, summary);
    }
    return summary;
}

std::optional<std::int64_t> PlayAlongListener::LastJudgedBar() const {
    if (!judge || unmarked == 0) {
        return std::nullopt;
    }
    const auto& strokes = judge->Strokes();
    const std::int64_t bar = strokes[unmarked - 1].bar;
    // The bar is complete once the next stroke belongs to a later bar.
    if (unmarked < strokes.size() && strokes[unmarked].bar == bar) {
        return bar - 1 >= 0 ? std::optional<std::int64_t>(bar - 1) : std::nullopt;
    }
    return bar;
}

void PlayAlongListener::BeginSession() {
    listening = true;
    earlierParts.clear();
    firstClockBar = 0;
    RestartJudging();
}

void PlayAlongListener::RestartJudging() {
    judge.emplace();
    const SettingsManager* hub = Hub();
    // The latency calibration measures taps against the clicks heard: the keyboard's delay.
    if (hub != nullptr) {
        judge->SetLatencyMs(HitInput::keyboard, hub->Practice().latencyOffsetMs);
        judge->SetLatencyMs(HitInput::midi, hub->Practice().midiLatencyMs);
        judge->SetLatencyMs(HitInput::microphone, hub->Practice().microphoneLatencyMs);
    }
    // A microphone hears strokes, not drums: with it on, its hits play whichever stroke
    // sounds nearest.
    anyStroke = hub != nullptr && hub->Practice().microphoneOn;
    slots.clear();
    judgedAt.clear();
    hitFrames.clear();
    unmarked = 0;
    barSeconds.clear();
    barTempo.clear();
}

void PlayAlongListener::EndSession() {
    listening = false;
    // The strokes still ahead when play-along stopped were never asked for: they stay
    // unjudged and count nowhere.
    if (judge) {
        judge->CloseUntil(lastSeconds);
        MarkJudged();
    }
}

namespace {

// Whether two drums of the bar sound closer than a microphone can tell apart.
bool SoundsDrumsTogether(const std::vector<SoundPlayer::BarStroke>& strokes,
                         double secondsPerStep) {
    std::optional<float> last;
    for (const SoundPlayer::BarStroke& stroke : strokes) {
        if (!VoiceOfDrumKey(stroke.key)) {
            continue;
        }
        if (last && static_cast<double>(stroke.step - *last) * secondsPerStep < TOGETHER_SECONDS) {
            return true;
        }
        last = stroke.step;
    }
    return false;
}

} // namespace

// Expected strokes of every clock bar up to `clockBar`, each placed at the tempo the sound
// player plans for its bar.
void PlayAlongListener::PlanBarsUpTo(std::int64_t clockBar) {
    const int stepsPerBeat = soundPlayer->DrumStepsPerBeat();
    if (stepsPerBeat <= 0) {
        return;
    }
    while (firstClockBar + static_cast<std::int64_t>(barSeconds.size()) <= clockBar) {
        const std::int64_t bar = firstClockBar + static_cast<std::int64_t>(barSeconds.size());
        const double start =
            barSeconds.empty() ? 0.0 : barSeconds.back() + BEATS_PER_BAR * 60.0 / barTempo.back();
        const double tempo = soundPlayer->PlannedClockTempo(bar);
        barSeconds.push_back(start);
        barTempo.push_back(tempo);
        const std::int64_t shownBar = bar - soundPlayer->CountInBars();
        if (shownBar < 0) {
            continue; // the count-in asks for no strokes
        }
        std::vector<SoundPlayer::BarStroke> strokes = soundPlayer->BarStrokes();
        std::stable_sort(strokes.begin(), strokes.end(),
                         [](const auto& a, const auto& b) { return a.step < b.step; });
        const double secondsPerStep = 60.0 / tempo / stepsPerBeat;
        // A bar of one drum at a time keeps its drums: the microphone's strokes play the
        // nearest of them. Where drums sound together a microphone hears one stroke.
        const bool together = anyStroke && SoundsDrumsTogether(strokes, secondsPerStep);
        for (const SoundPlayer::BarStroke& stroke : strokes) {
            const std::optional<std::string> voice = VoiceOfDrumKey(stroke.key);
            if (!voice) {
                continue;
            }
            const double seconds = start + static_cast<double>(stroke.step) * secondsPerStep;
            if (together && !judge->Strokes().empty() &&
                seconds - judge->Strokes().back().seconds < TOGETHER_SECONDS) {
                continue;
            }
            if (judge->AddStroke({together ? ANY_VOICE : *voice, seconds, shownBar})) {
                slots.push_back(stroke.slot);
                judgedAt.push_back(0);
            }
        }
    }
}

double PlayAlongListener::SecondsAt(double beat) const {
    if (barSeconds.empty()) {
        return 0.0;
    }
    const auto bar = static_cast<std::int64_t>(std::floor(beat / BEATS_PER_BAR));
    const std::int64_t index = std::clamp<std::int64_t>(
        bar - firstClockBar, 0, static_cast<std::int64_t>(barSeconds.size()) - 1);
    const auto at = static_cast<std::size_t>(index);
    const double barBeat = BEATS_PER_BAR * static_cast<double>(firstClockBar + index);
    return barSeconds[at] + (beat - barBeat) * 60.0 / barTempo[at];
}

void PlayAlongListener::MarkJudged() {
    const std::uint64_t frame = GetEngine().FrameCount();
    const auto& judgements = judge->Judgements();
    for (std::size_t i = unmarked; i < judgements.size(); ++i) {
        if (judgements[i].judged && judgedAt[i] == 0) {
            judgedAt[i] = frame;
        }
    }
    while (unmarked < judgements.size() && judgedAt[unmarked] != 0) {
        ++unmarked;
    }
}

void PlayAlongListener::Update() {
    const bool playing = soundPlayer != nullptr && soundPlayer->IsPlayRequested() &&
                         !soundPlayer->IsHearItMode() && !soundPlayer->IsCalibrating();
    if (!playing) {
        if (listening) {
            EndSession();
        }
        return;
    }
    if (!listening) {
        BeginSession();
    }
    // From the reset the clock counts one beat in (-1 to 0) before the first bar; hits there
    // are judged too (they play nothing).
    const double beat = soundPlayer->ClockBeatHeard();
    if (beat < -1.0) {
        return;
    }
    const auto clockBar = static_cast<std::int64_t>(std::floor(beat / BEATS_PER_BAR));
    // A tempo set by hand moves the clock from the moment it arrives; the bars planned
    // before no longer hold, so judging starts again from the bar playing now.
    if (!barTempo.empty() && clockBar >= firstClockBar &&
        clockBar - firstClockBar < static_cast<std::int64_t>(barTempo.size()) &&
        std::fabs(barTempo[static_cast<std::size_t>(clockBar - firstClockBar)] -
                  soundPlayer->ModifiedBpm()) > 1e-3 &&
        std::fabs(soundPlayer->PlannedClockTempo(clockBar) - soundPlayer->ModifiedBpm()) < 1e-3) {
        judge->CloseUntil(lastSeconds);
        earlierParts.push_back(judge->Summary());
        RestartJudging();
        firstClockBar = clockBar + 1;
    }
    PlanBarsUpTo(static_cast<std::int64_t>(std::floor((beat + PLAN_AHEAD_BEATS) / BEATS_PER_BAR)));
    if (barSeconds.empty()) {
        return; // judging starts again at the next bar line
    }
    const double now = SecondsAt(beat);
    lastSeconds = now;
    for (const platform::PadHit& pad : GetEngine().GetInput().PadHits()) {
        const std::string voice =
            pad.source == platform::PadSource::Microphone
                ? std::string(ANY_VOICE)
                : noteMap.VoiceOf(pad.note).value_or(fmt::format("note-{}", pad.note));
        judge->AddHit({voice, now - pad.secondsEarlier, pad.velocity, InputOf(pad.source)});
        hitFrames.push_back(GetEngine().FrameCount());
    }
    judge->CloseUntil(anyStroke ? now - MICROPHONE_FINDS_WITHIN_SECONDS : now);
    MarkJudged();
}

} // namespace tamboro
