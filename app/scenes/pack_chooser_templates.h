#pragma once

// The pack chooser as authored: its list (a scroll view over a stack of pack rows), the
// pack row with its expandable variation rows, and the view popup's content. Layout units
// are those of the 1080-wide reference canvas.

#include "platform/component.h"

namespace tamboro::platform {
class Label;
class ScrollView;
} // namespace tamboro::platform

namespace tamboro {

class PackListController;
class PackObjectController;
class VariationController;
class ViewItController;

platform::Template<VariationController> VariationRowTemplate();
platform::Template<PackObjectController> PackRowTemplate();

/// The chooser's list filling `parent` (a rectangle of the popup), with its rows built from
/// the templates above while the list is enabled.
PackListController& BuildPackList(platform::SceneObject& parent);
/// The chooser's list on the rows `content` of an existing scroll view.
PackListController& AttachPackList(platform::SceneObject& content, platform::ScrollView& scroll);

/// The view popup's content filling `parent`, `width` layout units wide: the variation name,
/// the picture and the hear-it button; `title` shows the pack (a label of its own when
/// empty).
ViewItController& BuildViewItContent(platform::SceneObject& parent, float width,
                                     platform::Ref<platform::Label> title = {});

} // namespace tamboro
