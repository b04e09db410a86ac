#pragma once

#include "platform/component.h"
#include "platform/widgets.h"

#include <memory>
#include <string_view>

namespace tamboro {

/// The eighth flag of a note: fills the mesh of the MeshRenderer on its own object with
/// its outline once, when the piece is first activated, and never again. The outline is in
/// path units with y up: the flag hangs from the top of an up stem at x = 0; the authored
/// transform of the piece places, scales and mirrors it.
class EighthTail : public platform::Component {
public:
    static constexpr std::string_view PATH_DATA = "M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16";

    /// The filled outline, made once and shared by every eighth flag.
    static const std::shared_ptr<const platform::Mesh2D>& Outline();

protected:
    void Awake() override;
};

} // namespace tamboro
