#pragma once

#include "app/listen/stroke_judge.h"
#include "platform/component.h"
#include "platform/ui.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamboro {

class PlayAlongListener;

/// The play-along screen's feedback on the player's strokes: under each sixteenth slot of
/// the bar playing, a mark for how its strokes were judged, shown from the frame after the
/// hit (perfect, good, early, late, missed); a line with the last whole bar's summary and
/// the streak; after a session, the session's result on that line.
class HitFeedbackController : public platform::Component {
public:
    static constexpr int SLOTS = 16;
    /// The marks, one per slot, left to right, each on a chip of its own.
    std::array<platform::Ref<platform::Label>, SLOTS> marks;
    std::array<platform::Ref<platform::SpriteImage>, SLOTS> chips;
    platform::Ref<platform::Label> summary;
    /// The mark's glyph colour on the screen's background, and on a chip.
    glm::vec4 markColour{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 chipMarkColour{1.0f, 1.0f, 1.0f, 1.0f};

    /// What a slot's mark says for `grade`: a dot for perfect, a ring for good, a dot with a
    /// tick before it (early) or after it (late), a cross for missed.
    static std::string MarkText(Grade grade);
    /// Early and late marks stand out on a chip.
    static bool OnChip(Grade grade) { return grade == Grade::early || grade == Grade::late; }
    /// The grade a slot shows for the grades of its strokes: the worst of them.
    static std::optional<Grade> SlotGrade(const std::vector<Judgement>& judgements);
    /// "Bar 3: 88 % on time, +4 ± 9 ms · streak 12".
    static std::string BarLine(std::int64_t bar, const JudgeSummary& summary, std::size_t streak);
    /// "Session: 86 % on time, +3 ± 11 ms, best streak 40" and a line of each drum's share
    /// on time ("hi-hat 88 % · kick 90 %").
    static std::string SessionLine(const PlayAlongListener& listener);

protected:
    void Update() override;

private:
    void ShowMarks(const std::array<std::optional<Grade>, SLOTS>& grades);
};

} // namespace tamboro
