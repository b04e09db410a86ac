/*
 * Works by polling: each frame Update reads the player, the listener and its judge through the
 * global logic, sorts the shown bar's strokes into slots, lets SlotGrade reduce each slot to one
 * grade, and writes the marks and the text line. Nothing is carried from frame to frame, so marks
 * vanish by themselves when the bar changes or listening stops. The line tells of the last judged
 * bar during a session and falls back to the whole session's result once the judge has counted
 * strokes.
 */
#include "app/screens/hit_feedback_controller.h"

#include "app/audio/sound_player.h"
#include "app/listen/play_along_listener.h"
#include "app/shell/global_logic_activator.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro {
namespace {

// How bad a grade is, for picking a slot's worst.
int Badness(Grade grade) {
    // Early and late share a rank on purpose: neither is worse than the other, so SlotGrade lets
    // the size of the offset decide between them.
    switch (grade) {
    case Grade::perfect:
        return 0;
    case Grade::good:
        return 1;
    case Grade::early:
    case Grade::late:
        return 2;
    case Grade::missed:
        return 3;
    }
    return 3;
}

std::string VoiceName(const std::string& voice) {
    return voice == "hihat" ? "hi-hat" : voice;
}

} // namespace

std::string HitFeedbackController::MarkText(Grade grade) {
    switch (grade) {
    case Grade::perfect:
        return "\u25CF";
    case Grade::good:
        return "\u25CB";
    case Grade::early:
        return "\u25C2\u25CF";
    case Grade::late:
        return "\u25CF\u25B8";
    case Grade::missed:
        return "\u00D7";
    }
    return "";
}

// Empty when the slot has no strokes or none of them is judged yet. Example: good at +12 ms, late
// at +40 ms, early at -55 ms. Late replaces good by rank (2 over 1), then early replaces late, as
// the ranks are equal and 55 is more than 40, so the slot shows early.
std::optional<Grade> HitFeedbackController::SlotGrade(const std::vector<Judgement>& judgements) {
    std::optional<Judgement> worst;
    for (const Judgement& judgement : judgements) {
        if (!judgement.judged) {
            continue;
        }
        if (!worst || Badness(judgement.grade) > Badness(worst->grade) ||
            (Badness(judgement.grade) == Badness(worst->grade) &&
             std::fabs(judgement.offsetMs) > std::fabs(worst->offsetMs))) {
            // On a full tie the judgement met first stays.
            worst = judgement;
        }
    }
    return worst ? std::optional<Grade>(worst->grade) : std::nullopt;
}

std::string HitFeedbackController::BarLine(std::int64_t bar, const JudgeSummary& summary,
                                           std::size_t streak) {
    // Bars count from zero inside and from one on screen, so bar 2 reads "Bar 3". The mean keeps
    // its sign even when positive, which tells late from early at a glance.
    return fmt::format("Bar {}: {:.0f} % on time, {:+.0f} \u00B1 {:.0f} ms \u00B7 streak {}",
                       bar + 1, summary.onTimePercent, summary.meanOffsetMs, summary.spreadMs,
                       streak);
}

std::string HitFeedbackController::SessionLine(const PlayAlongListener& listener) {
    const JudgeSummary session = listener.SessionSummary();
    const StrokeJudge* judge = listener.Judge();
    std::string text =
        fmt::format("Session: {:.0f} % on time, {:+.0f} \u00B1 {:.0f} ms, best streak {}",
                    session.onTimePercent, session.meanOffsetMs, session.spreadMs,
                    judge != nullptr ? judge->BestStreak() : 0);
    // Without a judge there are no strokes to split by drum, so only the first line is returned.
    if (judge == nullptr) {
        return text;
    }
    // Collected in order of first appearance, so the drums keep the same order on the line however
    // their shares change.
    std::vector<std::string> voices;
    for (const ExpectedStroke& stroke : judge->Strokes()) {
        if (std::find(voices.begin(), voices.end(), stroke.voice) == voices.end()) {
            voices.push_back(stroke.voice);
        }
    }
    std::string perVoice;
    for (const std::string& voice : voices) {
        const JudgeSummary summary = judge->VoiceSummary(voice);
        // A voice whose summary counts no strokes is left out instead of being shown with a share
        // of nothing.
        if (summary.strokes == 0) {
            continue;
        }
        perVoice += fmt::format("{}{} {:.0f} %", perVoice.empty() ? "" : " \u00B7 ",
                                VoiceName(voice), summary.onTimePercent);
    }
    return perVoice.empty() ? text : text + "\n" + perVoice;
}

// Writes every slot, also those without a grade: their text is emptied and their chip switched
// off, which is what clears the previous bar's marks. A slot's label and chip are checked
// separately, so either may be absent.
void HitFeedbackController::ShowMarks(const std::array<std::optional<Grade>, SLOTS>& grades) {
    for (std::size_t slot = 0; slot < grades.size(); ++slot) {
        platform::Label* mark = marks[slot].Get();
        platform::SpriteImage* chip = chips[slot].Get();
        const std::optional<Grade> grade = grades[slot];
        if (mark != nullptr) {
            mark->SetText(grade ? MarkText(*grade) : "");
            mark->SetColour(grade && OnChip(*grade) ? chipMarkColour : markColour);
        }
        if (chip != nullptr) {
            chip->Object().SetActive(grade && OnChip(*grade));
        }
    }
}

void HitFeedbackController::Update() {
    const GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    const PlayAlongListener* listener = globalLogic != nullptr ? globalLogic->listener : nullptr;
    const SoundPlayer* player = globalLogic != nullptr ? globalLogic->soundPlayer : nullptr;
    const StrokeJudge* judge = listener != nullptr ? listener->Judge() : nullptr;
    std::array<std::optional<Grade>, SLOTS> grades{};
    std::string line;
    if (judge != nullptr && player != nullptr && listener->Listening()) {
        const std::int64_t bar = player->ShownBar();
        std::array<std::vector<Judgement>, SLOTS> slots{};
        const auto& strokes = judge->Strokes();
        // Walks back from the newest stroke and stops at the first one of an earlier bar, so a
        // long session costs no more than its last bars. This relies on strokes being stored in
        // rising bar order. With bars 0, 0, 1, 1, 2 and bar 1 shown, the 2 is passed over, both 1s
        // are taken and the next 0 ends the loop.
        for (std::size_t i = strokes.size(); i-- > 0 && strokes[i].bar >= bar;) {
            const int slot = listener->StrokeSlot(i);
            if (strokes[i].bar == bar && slot >= 0 && slot < SLOTS) {
                // Judgements run parallel to strokes: the same index names the same stroke.
                slots[static_cast<std::size_t>(slot)].push_back(judge->Judgements()[i]);
            }
        }
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            grades[slot] = SlotGrade(slots[slot]);
        }
        // The judged bar is asked for separately from the shown one, since its summary stays up
        // while the next bar plays. Before the first judged bar the line is empty.
        if (const std::optional<std::int64_t> last = listener->LastJudgedBar()) {
            line = BarLine(*last, judge->BarSummary(*last), judge->Streak());
        }
    } else if (judge != nullptr && listener != nullptr && judge->Summary().strokes > 0) {
        line = SessionLine(*listener);
    }
    ShowMarks(grades);
    if (platform::Label* label = summary.Get()) {
        label->SetText(line);
    }
}

} // namespace tamboro
