#include "app/spinners/flick_rotation.h"

#include "platform/analytics.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/pointer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace tamboro {
namespace {

constexpr glm::vec3 AXIS_X{1.0f, 0.0f, 0.0f};
constexpr glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float PI = std::numbers::pi_v<float>;
/// Fewer panels than this cannot close a polygon around the axis.
constexpr int MIN_PANEL_COUNT = 3;

} // namespace

// ---------------------------------------------------------------------------------------
// Owner interface

void FlickRotation::SetStartValue(int startValue) {
    const int row = startValue - minRow;
    currentRow = ClampRow(row);
    if (currentRow != row) {
        platform::Log::Warning(fmt::format(
            "FlickRotation [{}]: start value [{}] is outside rows [{}..{}]; showing [{}]",
            Object().Name(), startValue, minRow, maxRow, minRow + currentRow));
    }
    UpdatePanels();
}

void FlickRotation::SetNewMinAndMax(int min, int max, bool updateCurrentRow) {
    if (max < min) {
        platform::Log::Error(fmt::format(
            "FlickRotation [{}]: new range [{}..{}] has max below min; keeping [{}..{}]",
            Object().Name(), min, max, minRow, maxRow));
        return;
    }
    minRow = min;
    maxRow = max;
    totalRows = max - min + 1;
    if (updateCurrentRow) {
        currentRow = decreaseIndex(currentRow, totalRows);
    }
    // Stepping back first keeps the shown value when the range lost its first row.
    currentRow = ClampRow(currentRow);
    UpdatePanels();
}

void FlickRotation::UpdatePanels() {
    const int count = static_cast<int>(panels.size());
    if (count == 0 || totalRows <= 0 || flickIndex < 0 || flickIndex >= count) {
        return;
    }
    const auto show = [this](int index, int row) {
        if (SpinnerFace* face = panels[static_cast<std::size_t>(index)].Get()) {
            face->ShowValue(minRow + row);
        }
    };
    show(flickIndex, currentRow);
    const int k = static_cast<int>(std::trunc(static_cast<float>(count) * 0.5f)) - 1;
    if (k <= 0) {
        return;
    }
    int upIndex = flickIndex;
    int upRow = currentRow;
    int downIndex = flickIndex;
    int downRow = currentRow;
    for (int i = 0; i < k; ++i) {
        upIndex = decreaseIndex(upIndex, count);
        upRow = decreaseIndex(upRow, totalRows);
        show(upIndex, upRow);
        downIndex = increaseIndex(downIndex, count);
        downRow = increaseIndex(downRow, totalRows);
        show(downIndex, downRow);
    }
}

void FlickRotation::ResetSpinnerHandler() {
    if (flickIndex == 0 && currentRow != 0) {
        // At the home turn but showing another row: one full free turn, ending at home.
        isFlicked = false;
        rotationAngle = currentRow > (maxRow - minRow) / 2 ? 360.0f : -360.0f;
        rotationTime = RESET_TIME;
        currentRow = 0;
        UpdatePanels();
        return;
    }
    flickIndex = 0;
    SnapTo(FrontTurn());
    currentRow = 0;
    UpdatePanels();
}

int FlickRotation::increaseIndex(int value, int maxValue) {
    return value >= maxValue - 1 ? 0 : value + 1;
}

int FlickRotation::decreaseIndex(int value, int maxValue) {
    return value <= 0 ? maxValue - 1 : value - 1;
}

glm::vec2 FlickRotation::RotatePoint(glm::vec2 point, float angle) {
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {point.x * cosine - point.y * sine, point.y * cosine + point.x * sine};
}

// ---------------------------------------------------------------------------------------
// Building the drum

void FlickRotation::AddPanels(const platform::Template<SpinnerFace>& faceTemplate) {
    if (!ValidateBuild(faceTemplate)) {
        return;
    }
    for (const platform::Ref<SpinnerFace>& old : panels) {
        if (SpinnerFace* face = old.Get()) {
            GetEngine().Destroy(face->Object());
        }
    }
    platform::SceneObject& drum = *cylinder.Get();
    const platform::ScreenSize screen = GetEngine().Screen();
    screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    totalRows = maxRow - minRow + 1;

    const int count = panelCount;
    const float step = 360.0f / static_cast<float>(count);
    panels.assign(static_cast<std::size_t>(count), {});
    flickLocations.assign(static_cast<std::size_t>(count), NO_ROTATION);

    SpinnerFace& first = BuildFace(faceTemplate, 0, drum);
    const float height = first.Object().LocalScale().y;
    if (!(height > 0.0f) || !std::isfinite(height)) {
        platform::Log::Error(fmt::format(
            "FlickRotation [{}]: face template [{}] has vertical scale [{}]; expected a "
            "positive panel height",
            Object().Name(), faceTemplate.name, height));
    }
    radius = (height * 0.5f) / std::tan(step * PI / 180.0f * 0.5f);
    first.Object().SetLocalPosition({0.0f, 0.0f, -radius});
    first.Object().SetLocalRotation(NO_ROTATION);
    panels[0] = first.SelfRef<SpinnerFace>();
    flickLocations[0] = first.Object().LocalRotation();

    float theta = 0.0f;
    for (int j = 1; j < count; ++j) {
        theta += step * PI / 180.0f;
        const glm::vec2 turned = RotatePoint({0.0f, radius}, theta);
        SpinnerFace& face = BuildFace(faceTemplate, j, drum);
        face.Object().SetLocalPosition({0.0f, -turned.x, -turned.y});
        face.Object().SetLocalRotation(
            glm::angleAxis(glm::radians(step * static_cast<float>(j)), AXIS_X));
        panels[static_cast<std::size_t>(count - j)] = face.SelfRef<SpinnerFace>();
        flickLocations[static_cast<std::size_t>(j)] = face.Object().LocalRotation();
    }

    // A drum rebuilt with fewer panels keeps a valid front panel and row.
    flickIndex = ((flickIndex % count) + count) % count;
    currentRow = ClampRow(currentRow);
    // The snap destination follows the front panel, so a tap after building turns the
    // panel that shows the current row to the front.
    flickDestination = FrontTurn();
    UpdatePanels();
}

void FlickRotation::DestroyPanels() {
    if (platform::SceneObject* drum = cylinder.Get()) {
        for (const auto& child : drum->Children()) {
            GetEngine().Destroy(*child);
        }
    }
    panels.clear();
    flickLocations.clear();
}

bool FlickRotation::ValidateBuild(const platform::Template<SpinnerFace>& faceTemplate) const {
    std::string problem;
    if (!cylinder) {
        problem = "no cylinder is set";
    } else if (!faceTemplate) {
        problem = "the face template is empty";
    } else if (panelCount < MIN_PANEL_COUNT) {
        problem =
            fmt::format("panelCount is [{}]; expected at least {}", panelCount, MIN_PANEL_COUNT);
    } else if (maxRow < minRow) {
        problem = fmt::format("rows [{}..{}] have max below min", minRow, maxRow);
    }
    if (problem.empty()) {
        return true;
    }
    platform::Log::Error(
        fmt::format("FlickRotation [{}]: {}; the drum is not built", Object().Name(), problem));
    return false;
}

SpinnerFace& FlickRotation::BuildFace(const platform::Template<SpinnerFace>& faceTemplate,
                                      int index, platform::SceneObject& parent) {
    SpinnerFace& face = GetEngine().Instantiate(faceTemplate, parent);
    face.Object().SetName(fmt::format("Panel{}", index));
    face.isOdd = isOdd;
    return face;
}

// ---------------------------------------------------------------------------------------
// Engine hooks

void FlickRotation::Awake() {
    totalRows = maxRow - minRow + 1;
}

void FlickRotation::OnEnable() {
    OnActivated();
}

void FlickRotation::OnDisable() {
    // The end of a touch is not seen while disabled: let go of it now.
    if (isTouching) {
        DropTouch();
    }
    OnDeactivated();
}

void FlickRotation::Update() {
    ProcessTouches();
}

void FlickRotation::LateUpdate() {
    AnimateCylinder();
}

// ---------------------------------------------------------------------------------------
// Touch capture and tracking

void FlickRotation::ProcessTouches() {
    const std::vector<platform::Touch>& touches = GetEngine().GetInput().Touches();
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const platform::Touch& touch = touches[i];
        if (touch.phase == platform::TouchPhase::Began) {
            BeginTouch(touch);
            continue;
        }
        if (!isTouching || touch.fingerId != currentTouch.fingerId) {
            continue;
        }
        switch (touch.phase) {
        case platform::TouchPhase::Moved:
            MoveTouch(touch);
            break;
        case platform::TouchPhase::Stationary:
            // A pause starts a new stroke from here; its start time stays.
            fingerUpPosition = touch.position;
            currentDirection = SwipeDirection::None;
            velocity.Reset(GetEngine().RealTime(), touch.position.y);
            break;
        case platform::TouchPhase::Ended:
            EndTouch(touch);
            break;
        case platform::TouchPhase::Canceled:
            DropTouch();
            break;
        case platform::TouchPhase::Began:
            break;
        }
    }
}

void FlickRotation::BeginTouch(const platform::Touch& touch) {
    // A touch that misses, or begins while another finger is held, only clears the
    // direction: the held stroke keeps its positions.
    // A touch that lands on a canvas control (a button, a popup over the drums) is the
    // control's, not the drum's.
    const bool onCanvas = platform::PointerEventsOf(GetEngine()).IsOverCanvas(touch.fingerId);
    if (!isTouching && !onCanvas && HitsThisSpinner(touch.position)) {
        const platform::ScreenSize screen = GetEngine().Screen();
        screenSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
        radiusPixels = ProjectedRadiusPixels();
        fingerUpPosition = touch.position;
        fingerDownPosition = touch.position;
        currentTouch = touch;
        pressedHandler();
        isTouching = true;
        touchStartTime = Now();
        pressPosition = touch.position;
        dragPosition = touch.position;
        beyondSlop = false;
        velocity.Reset(GetEngine().RealTime(), touch.position.y);
    }
    currentDirection = SwipeDirection::None;
}

void FlickRotation::MoveTouch(const platform::Touch& touch) {
    fingerDownPosition = touch.position;
    currentTouch = touch;
    const double realNow = GetEngine().RealTime();
    if (!beyondSlop) {
        // The jitter of a finger that only presses: no turn, no stroke yet.
        if (glm::distance(touch.position, pressPosition) < SlopPixels()) {
            velocity.Add(realNow, touch.position.y);
            return;
        }
        beyondSlop = true;
    }
    const SwipeDirection direction =
        touch.position.y - fingerUpPosition.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
    if (currentDirection == SwipeDirection::None) {
        currentDirection = direction;
        velocity.Add(realNow, touch.position.y);
    } else if (direction != currentDirection) {
        // A change of direction starts a new stroke.
        currentDirection = direction;
        fingerUpPosition = touch.position;
        touchStartTime = Now();
        velocity.Reset(realNow, touch.position.y);
    } else {
        velocity.Add(realNow, touch.position.y);
    }
    // Measured from the last sample that turned the drum, so the first sample beyond the
    // slop catches up with the movement since the press.
    const glm::vec2 delta = touch.position - dragPosition;
    dragPosition = touch.position;
    transformedHandler(
        SwipeData{fingerDownPosition, fingerUpPosition, delta, SwipeDirection::None, 0.0f});
}

void FlickRotation::EndTouch(const platform::Touch& touch) {
    fingerDownPosition = touch.position;
    currentTouch = touch;
    touchEndTime = Now();
    velocity.Add(GetEngine().RealTime(), touch.position.y);
    beyondSlop = beyondSlop || glm::distance(touch.position, pressPosition) >= SlopPixels();
    DetectSwipe(touch);
    isTouching = false;
    pressActed = false;
    currentDirection = SwipeDirection::None;
}

void FlickRotation::DropTouch() {
    // Nothing snaps and nothing is reported. The press cleared the snap destination; put
    // back the one in force before it, so a later tap turns the front panel home.
    if (pressActed) {
        flickDestination = savedDestination;
    }
    isTouching = false;
    pressActed = false;
    currentDirection = SwipeDirection::None;
}

bool FlickRotation::HitsThisSpinner(glm::vec2 screenPixel) const {
    const std::optional<platform::RaycastHit> hit =
        platform::RaycastFromMainCamera(GetEngine(), screenPixel);
    return hit && hit->object == &Object();
}

// ---------------------------------------------------------------------------------------
// Steps of a touch

void FlickRotation::pressedHandler() {
    if (!IsSpinnable()) {
        return;
    }
    isFlicked = false;
    isDragged = false;
    savedDestination = flickDestination;
    flickDestination = NO_ROTATION;
    dragAngle = 0.0f;
    pressActed = true;
}

void FlickRotation::transformedHandler(const SwipeData& swipe) {
    if (!IsSpinnable() || isFlicked) {
        return;
    }
    const float delta = swipe.positionDelta.y;
    if (delta == 0.0f || !(screenSize.y > 0.0f)) {
        return;
    }
    isDragged = true;
    // The finger takes the drum over from a spin or reset turn still running, so that turn
    // cannot carry the drum away from the finger or land it on another panel afterwards.
    rotationTime = 0.0f;
    const float angle = DragDegrees(delta);
    if (platform::SceneObject* drum = cylinder.Get()) {
        drum->RotateLocal(AXIS_X, angle);
    }
    dragAngle += angle;
}

void FlickRotation::DetectSwipe(const platform::Touch& touch) {
    // A touch that stayed within the slop is a tap, however quick.
    if (beyondSlop && SwipeSpeedCheckMet()) {
        if (VerticalMovementDistance() > HorizontalMovementDistance()) {
            SendSwipe(fingerDownPosition.y - fingerUpPosition.y > 0.0f ? SwipeDirection::Up
                                                                       : SwipeDirection::Down,
                      touch);
        }
        fingerUpPosition = fingerDownPosition;
    }
    transformedEndedHandler();
    releaseHandler();
}

void FlickRotation::SendSwipe(SwipeDirection direction, const platform::Touch& touch) {
    flickedHandler(SwipeData{fingerDownPosition, fingerUpPosition, touch.deltaPosition, direction,
                             touch.deltaTime});
}

void FlickRotation::flickedHandler(const SwipeData& swipe) {
    if (!IsSpinnable()) {
        return;
    }
    isFlicked = true;
    const int rows = isPaginated ? 1 : RowsForSpeed();
    if (swipe.Direction == SwipeDirection::Up) {
        StepForward(rows);
    } else {
        StepBack(rows);
    }
    UpdatePanels();
    SnapTo(FrontTurn());
}

void FlickRotation::transformedEndedHandler() {
    if (IsSpinnable() && !isFlicked) {
        CheckRemainder(true);
    }
}

void FlickRotation::CheckRemainder(bool shouldMove) {
    int steps = 0;
    if (!panels.empty()) {
        const float step = 360.0f / static_cast<float>(panels.size());
        const float angle = std::abs(dragAngle);
        steps = static_cast<int>(std::trunc(angle / step));
        // Exactly half a step does not count.
        if (std::fmod(angle, step) > step * 0.5f) {
            ++steps;
        }
    }
    if (dragAngle > 0.0f) {
        StepForward(steps);
    } else if (dragAngle < 0.0f) {
        StepBack(steps);
    }
    UpdatePanels();
    if (shouldMove) {
        SnapTo(FrontTurn());
    }
}

void FlickRotation::releaseHandler() {
    if (!IsSpinnable()) {
        return;
    }
    // A tap, or a flick without movement samples: the drum comes to rest on the front
    // panel, which shows the value reported below.
    if (!isDragged) {
        SnapTo(FrontTurn());
    }
    const int value = CurrentValue();
    if (MoveHandler) {
        MoveHandler(*this, value);
    }
    platform::analytics::LogEvent("NUDGE", {{"value", std::int64_t{value}}});
}

bool FlickRotation::SwipeSpeedCheckMet() const {
    const float distance = VerticalMovementDistance();
    const auto elapsed = static_cast<float>(touchEndTime - touchStartTime);
    if (!(elapsed > 0.0f)) {
        // No time passed: any movement is infinitely fast, none is no flick.
        return distance > 0.0f;
    }
    // In pixels of the reference screen, so the same flick passes at every window size.
    const float scale = screenSize.y > 0.0f ? REFERENCE_SCREEN_HEIGHT / screenSize.y : 1.0f;
    return distance * scale / elapsed > minSwipeSpeed;
}

float FlickRotation::VerticalMovementDistance() const {
    return std::abs(fingerDownPosition.y - fingerUpPosition.y);
}

float FlickRotation::HorizontalMovementDistance() const {
    return std::abs(fingerDownPosition.x - fingerUpPosition.x);
}

int FlickRotation::RowsForSpeed() const {
    const int count = static_cast<int>(panels.size());
    const float half = std::trunc(static_cast<float>(count) * 0.5f);
    if (!(half > 0.0f)) {
        return 0;
    }
    if (!(screenSize.y > 0.0f)) {
        return static_cast<int>(half);
    }
    // Single precision, one operation at a time, in this order: screen heights per second
    // at release, one row for each 2P / half of them.
    float rows = velocity.Speed();
    rows = rows / screenSize.y;
    rows = rows / static_cast<float>(2 * count);
    rows = rows / (1.0f / half);
    const float rounded = std::ceil(rows);
    // Written so that a NaN gives the maximum, and a negative count none.
    return static_cast<int>(rounded < half ? std::max(rounded, 0.0f) : half);
}

// ---------------------------------------------------------------------------------------
// Animation

void FlickRotation::AnimateCylinder() {
    platform::SceneObject* drum = cylinder.Get();
    if (drum == nullptr) {
        // Nothing to turn: the animations end at once.
        isFlicked = false;
        rotationTime = 0.0f;
        return;
    }
    const float frameTime = FrameTime();
    if (isFlicked) {
        // Each frame moves a growing fraction of the remaining way: slow start, then faster.
        drum->SetWorldRotation(
            glm::normalize(glm::slerp(drum->WorldRotation(), flickDestination, flickTime)));
        flickTime += frameTime * static_cast<float>(speedMultiplier);
        if (flickTime > 1.0f) {
            isFlicked = false;
            drum->SetWorldRotation(flickDestination);
        }
    } else if (rotationTime > 0.0f) {
        drum->RotateLocal(AXIS_X, rotationAngle * frameTime * 2.0f);
        rotationTime -= frameTime;
        if (rotationTime <= 0.0f) {
            drum->SetWorldRotation(FrontTurn());
        }
    }
}

// ---------------------------------------------------------------------------------------
// Helpers

void FlickRotation::StepForward(int steps) {
    const int count = static_cast<int>(panels.size());
    for (int i = 0; i < steps; ++i) {
        flickIndex = increaseIndex(flickIndex, count);
        currentRow = increaseIndex(currentRow, totalRows);
    }
}

void FlickRotation::StepBack(int steps) {
    const int count = static_cast<int>(panels.size());
    for (int i = 0; i < steps; ++i) {
        flickIndex = decreaseIndex(flickIndex, count);
        currentRow = decreaseIndex(currentRow, totalRows);
    }
}

void FlickRotation::SnapTo(const glm::quat& destination) {
    // A snap aims at the front panel's turn; a spin or reset turn still running would
    // resume after it and end elsewhere, so the snap replaces it.
    rotationTime = 0.0f;
    flickDestination = destination;
    flickTime = 0.0f;
    isFlicked = true;
}

glm::quat FlickRotation::FrontTurn() const {
    if (flickIndex < 0 || flickIndex >= static_cast<int>(flickLocations.size())) {
        return NO_ROTATION;
    }
    return flickLocations[static_cast<std::size_t>(flickIndex)];
}

float FlickRotation::SlopPixels() const {
    return screenSize.y * TOUCH_SLOP;
}

float FlickRotation::ProjectedRadiusPixels() const {
    const platform::SceneObject* drum = cylinder.Get();
    const platform::Camera* camera = platform::FindMainCamera(GetEngine());
    if (drum == nullptr || camera == nullptr || !(radius > 0.0f) ||
        !(camera->OrthographicSize() > 0.0f)) {
        return 0.0f;
    }
    const glm::vec4 worldRadius = drum->WorldMatrix() * glm::vec4(0.0f, radius, 0.0f, 0.0f);
    const float pixelsPerUnit = screenSize.y / (2.0f * camera->OrthographicSize());
    return glm::length(glm::vec3(worldRadius)) * pixelsPerUnit;
}

float FlickRotation::DragDegrees(float pixels) const {
    if (radiusPixels > 0.0f && std::isfinite(radiusPixels)) {
        // Arc length over radius: the face at the front moves as far as the finger.
        return glm::degrees(pixels / radiusPixels);
    }
    // No camera to measure the drum by: a drag over the screen height turns it by 100°.
    return pixels / screenSize.y * 100.0f;
}

int FlickRotation::ClampRow(int row) const {
    return totalRows <= 0 ? 0 : std::clamp(row, 0, totalRows - 1);
}

float FlickRotation::FrameTime() const {
    return static_cast<float>(GetEngine().DeltaTime());
}

double FlickRotation::Now() const {
    return GetEngine().Time();
}

} // namespace tamboro
