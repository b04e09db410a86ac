#pragma once

#include "platform/component.h"
#include "platform/widgets.h"

#include <memory>
#include <string_view>

namespace tamboro {

/// The sixteenth flag of a note: fills the mesh of the MeshRenderer on its own object with
/// its outline once, when the piece is first activated, and never again. The outline is in
/// path units with y up: the flag hangs from the top of an up stem at x = 0; the authored
/// transform of the piece places, scales and mirrors it.
class SixteenthTail : public platform::Component {
public:
    static constexpr std::string_view PATH_DATA = "M 0 11 L 0 11 L 0 11 C 0 10 0 9 0 7 C 1 7 7 5 "
                                                  "2.75 0 C 8 6 1 6 0 11 L 0 11 C 0 11 0 11 0 11";

    /// The filled outline, made once and shared by every sixteenth flag.
    static const std::shared_ptr<const platform::Mesh2D>& Outline();

protected:
    void Awake() override;
};

} // namespace tamboro
