/*
 * Pairs each Cairo and Pango pointer with the call that gives it back, so a handle releases its
 * object when it goes out of scope. A handle must be given a reference the caller owns; a borrowed
 * pointer would be released twice.
 */
#pragma once

// Owning handles for the Cairo and Pango objects the renderer uses (internal).

#include <cairo.h>
#include <glib-object.h>
#include <memory>
#include <pango/pangocairo.h>

namespace tamboro::platform {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
// Pango contexts and layouts are both GObjects, so one deleter serves them. It drops one
// reference, and the object lives on while others hold it.
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextHandle = std::unique_ptr<cairo_t, ContextDeleter>;
using FontDescriptionHandle = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;
using PangoContextHandle = std::unique_ptr<PangoContext, GObjectDeleter>;
using LayoutHandle = std::unique_ptr<PangoLayout, GObjectDeleter>;

} // namespace tamboro::platform
