#pragma once

#include "app/notation/spinner_face.h"
#include "app/spinners/swipe_data.h"
#include "app/spinners/velocity_tracker.h"
#include "platform/engine.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace tamboro {

/// A drum of flat panels around a horizontal axis, turned by dragging and flicking
/// vertically. The drum stands for the rows `minRow`..`maxRow`; the panel at the front
/// shows the current row's value (`minRow` + row index) and its neighbours the rows around
/// it, wrapping at both ends. A drag turns the drum freely and snaps to the nearest row on
/// release; a fast vertical swipe moves one row (or, when not paginated, several by speed).
/// After every completed touch the spinner reports its value through `MoveHandler` and logs
/// the usage event "NUDGE".
///
/// The spinner's own object carries the hit area (a `platform::BoxCollider`): a touch is
/// captured when the ray from the main camera through it hits that object first. The
/// `cylinder` is the object that turns; faces are built under it by `AddPanels`.
///
/// Variants override `OnActivated` / `OnDeactivated` (run from OnEnable / OnDisable) to
/// build and destroy their drum, `IsSpinnable` to add conditions, and may override
/// `UpdatePanels`. A variant that overrides Awake calls `FlickRotation::Awake()` first.
/// @code
///   spinner.MoveHandler = [this](FlickRotation&, int value) { Store(value); };
///   spinner.SetStartValue(3);
/// @endcode
class FlickRotation : public platform::Component {
public:
    using Callback = std::function<void(FlickRotation& spinner, int value)>;

    /// Duration of the free-rotation animation, seconds.
    static constexpr float RESET_TIME = 0.5f;
    /// Movement from the press shorter than this part of the screen height is a tap: it
    /// neither turns the drum nor flicks.
    static constexpr float TOUCH_SLOP = 0.01f;
    /// The screen height that `minSwipeSpeed` is given for; on other screens the speed
    /// scales with the height, so a flick is the same share of the screen at every size.
    static constexpr float REFERENCE_SCREEN_HEIGHT = 1920.0f;

    // Authored settings.
    /// Minimum release speed of a flick, pixels per second on a screen
    /// REFERENCE_SCREEN_HEIGHT pixels tall.
    float minSwipeSpeed = 500.0f;
    /// The object that carries the panels; turned about its own X axis.
    platform::Ref<platform::SceneObject> cylinder;
    int minRow = 0;
    int maxRow = 0;
    /// Number of panels P on the drum.
    int panelCount = 0;
    /// A flick moves exactly one row; else the number of rows follows the flick speed.
    bool isPaginated = true;
    /// Copied into every face at build time.
    bool isOdd = false;
    /// False makes the spinner ignore touches (see IsSpinnable).
    bool isEnabled = true;
    /// Speed factor of the snap animation.
    int speedMultiplier = 1;
    /// Fired after every completed touch with the spinner's value.
    Callback MoveHandler;
    /// Fired by a variant's programmatic spin with the spinner's value.
    Callback SpinHandler;

    /// Row index shown at the front, 0..TotalRows()−1.
    int CurrentRow() const { return currentRow; }
    /// The spinner's value, `minRow` + `CurrentRow()`.
    int CurrentValue() const { return minRow + currentRow; }

    /// Shows `startValue` at the front without turning the drum: the front face is
    /// relabelled in place. A value outside `minRow`..`maxRow` is clamped into it (and
    /// logged as a warning), so faces are only ever asked for values of the range.
    void SetStartValue(int startValue);
    /// Gives the spinner the rows `min`..`max`. With `updateCurrentRow` the row steps back
    /// by one, wrapping over the new row count; the row is then clamped into the new range.
    /// The drum's turn and front panel do not change. A range with `max` < `min` is refused
    /// (logged as an error) and the old range kept.
    void SetNewMinAndMax(int min, int max, bool updateCurrentRow);
    /// Whether touches and spins act on this spinner: `isEnabled` in the base.
    virtual bool IsSpinnable() const { return isEnabled; }
    /// Labels the front face and the faces around it (front plus trunc(P/2)−1 on each
    /// side) through `SpinnerFace::ShowValue`.
    virtual void UpdatePanels();
    /// Returns to row 0 with an animation: one full free turn when the drum is at its home
    /// turn but shows another row, else a snap back to the home turn.
    void ResetSpinnerHandler();

    /// `value` + 1, or 0 when `value` ≥ `maxValue` − 1.
    static int increaseIndex(int value, int maxValue);
    /// `value` − 1, or `maxValue` − 1 when `value` ≤ 0.
    static int decreaseIndex(int value, int maxValue);
    /// `point` turned by `angle` radians: x' = x·cos − y·sin, y' = y·cos + x·sin.
    static glm::vec2 RotatePoint(glm::vec2 point, float angle);

    /// Builds the drum of `panelCount` faces from `faceTemplate` under the cylinder. The
    /// panel height h is the vertical scale (local scale y) of the root object of the
    /// first face built, so the template's root scale sets the panel size; the faces sit on
    /// a closed regular polygon of radius (h / 2) / tan(180° / P). Face 0 is at the front,
    /// (0, 0, −r); face j at (0, r sin θj, −r cos θj) turned by j steps about X, stored as
    /// entry P − j of the panels. Row, panel index and the drum's turn are kept, and the
    /// snap destination is set to the turn that shows the front panel.
    void AddPanels(const platform::Template<SpinnerFace>& faceTemplate);
    /// As above, for a template of a face type derived from SpinnerFace.
    template <std::derived_from<SpinnerFace> Face>
    void AddPanels(const platform::Template<Face>& faceTemplate) {
        platform::Template<SpinnerFace> adapted{faceTemplate.name, {}};
        if (faceTemplate) { // an empty template stays empty, so the build reports it
            adapted.build =
                [build = faceTemplate.build](platform::SceneObject& parent) -> SpinnerFace& {
                return build(parent);
            };
        }
        AddPanels(adapted);
    }

    // Read-only views of the run-time state.
    int FlickIndex() const { return flickIndex; }
    int TotalRows() const { return totalRows; }
    bool IsFlicked() const { return isFlicked; }
    bool IsDragged() const { return isDragged; }
    bool IsTouching() const { return isTouching; }
    float DragAngle() const { return dragAngle; }
    float RotationTime() const { return rotationTime; }
    const glm::quat& FlickDestination() const { return flickDestination; }
    const std::vector<glm::quat>& FlickLocations() const { return flickLocations; }
    const std::vector<platform::Ref<SpinnerFace>>& Panels() const { return panels; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    /// Run when the spinner's view is enabled; the base does nothing.
    virtual void OnActivated() {}
    /// Run when the spinner's view is disabled; the base does nothing.
    virtual void OnDeactivated() {}

    /// Destroys every object under the cylinder and forgets the faces.
    void DestroyPanels();

    /// Reads this frame's touches: capture, tracking and release (from Update).
    void ProcessTouches();
    /// Advances the snap or the free rotation (from LateUpdate, after all update work).
    void AnimateCylinder();

    // The steps of a touch, in the order they occur.
    void pressedHandler();
    void transformedHandler(const SwipeData& swipe);
    void DetectSwipe(const platform::Touch& touch);
    void SendSwipe(SwipeDirection direction, const platform::Touch& touch);
    void flickedHandler(const SwipeData& swipe);
    void transformedEndedHandler();
    void CheckRemainder(bool shouldMove);
    void releaseHandler();
    bool SwipeSpeedCheckMet() const;
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;

    // Run-time state.
    /// Width and height in pixels of the main camera's drawing area, taken at build time
    /// and again at each press (the window may have been resized since).
    glm::vec2 screenSize{0.0f};
    bool isFlicked = false;
    bool isDragged = false;
    glm::quat flickDestination{1.0f, 0.0f, 0.0f, 0.0f};
    /// Entry k: the drum turn that brings entry k of `panels` to the front.
    std::vector<glm::quat> flickLocations;
    int flickIndex = 0;
    float flickTime = 0.0f;
    int currentRow = 0;
    int totalRows = 0;
    /// Seconds left of the free-rotation animation.
    float rotationTime = 0.0f;
    /// Degrees turned per RESET_TIME by the free rotation.
    float rotationAngle = 0.0f;
    /// Degrees turned by the current touch.
    float dragAngle = 0.0f;
    std::vector<platform::Ref<SpinnerFace>> panels;
    glm::quat savedDestination{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 fingerDownPosition{0.0f};
    glm::vec2 fingerUpPosition{0.0f};
    platform::Touch currentTouch;
    bool isTouching = false;
    SwipeDirection currentDirection = SwipeDirection::None;
    /// Frame-clock seconds; kept in double so long sessions keep millisecond precision.
    double touchStartTime = 0.0;
    double touchEndTime = 0.0;

private:
    void BeginTouch(const platform::Touch& touch);
    void MoveTouch(const platform::Touch& touch);
    void EndTouch(const platform::Touch& touch);
    void DropTouch();
    bool HitsThisSpinner(glm::vec2 screenPixel) const;
    void StepForward(int steps);
    void StepBack(int steps);
    void SnapTo(const glm::quat& destination);
    /// Entry `flickIndex` of `flickLocations`: the turn that shows the front panel.
    glm::quat FrontTurn() const;
    /// Rows of a non-paginated flick: from the release speed, up to half the drum.
    int RowsForSpeed() const;
    /// TOUCH_SLOP in pixels.
    float SlopPixels() const;
    /// The drum's radius in screen pixels as the main camera shows it; 0 when there is no
    /// drum or no main camera.
    float ProjectedRadiusPixels() const;
    /// Degrees the drum turns for a finger movement of `pixels`: the movement over the
    /// projected radius, so the front face keeps pace with the finger at every window size.
    float DragDegrees(float pixels) const;
    int ClampRow(int row) const;
    bool ValidateBuild(const platform::Template<SpinnerFace>& faceTemplate) const;
    SpinnerFace& BuildFace(const platform::Template<SpinnerFace>& faceTemplate, int index,
                           platform::SceneObject& parent);
    float FrameTime() const;
    double Now() const;

    /// The press of the held touch acted (the spinner was spinnable then).
    bool pressActed = false;
    /// Where the held touch began, and whether it has since moved beyond the touch slop.
    glm::vec2 pressPosition{0.0f};
    bool beyondSlop = false;
    /// The position of the last movement sample that turned the drum (the press before).
    glm::vec2 dragPosition{0.0f};
    /// The release speed of the current stroke, in real time.
    VelocityTracker velocity;
    /// The drum's radius in the cylinder's units, set by AddPanels.
    float radius = 0.0f;
    /// ProjectedRadiusPixels() taken at the press of the held touch.
    float radiusPixels = 0.0f;
};

} // namespace tamboro
