/*
 * Turns the user interface into overlay quads, appended to the caller's list in the order they
 * should paint. paint() walks the UI system's draw order and emits an element's image first and
 * its text after it. Text goes through a layout cache into a glyph atlas, whose pages are mirrored
 * as renderer textures; the upload has to happen between laying text out and emitting its quads.
 * label() adds loose text by the same route but without the cache. The renderer must outlive the
 * painter, whose destructor gives the page textures back.
 */
#include "engine/render/ui_painter.h"

#include "engine/core/file_read.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace vorgo {

namespace {

// Takes the horizontal half of the combined alignment and vAlignOf() the vertical half: UpperRight
// becomes Right and Top. Values not listed fall to the centre.
HAlign hAlignOf(Text::Align a) {
    switch (a) {
        case Text::Align::UpperLeft: case Text::Align::MiddleLeft: case Text::Align::LowerLeft: return HAlign::Left;
        case Text::Align::UpperRight: case Text::Align::MiddleRight: case Text::Align::LowerRight: return HAlign::Right;
        default: return HAlign::Center;
    }
}

VAlign vAlignOf(Text::Align a) {
    switch (a) {
        case Text::Align::UpperLeft: case Text::Align::UpperCenter: case Text::Align::UpperRight: return VAlign::Top;
        case Text::Align::LowerLeft: case Text::Align::LowerCenter: case Text::Align::LowerRight: return VAlign::Bottom;
        default: return VAlign::Middle;
    }
}

// Exact float comparison is enough here: an element that did not move gives the same numbers
// again, and a tiny difference costs only a new layout.
bool sameBox(const TextBox& a, const TextBox& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The element's rect in screen pixels; a slider's handle follows the slider's value.
RectTransform::Rect placedRect(const GameObject& o, const RectTransform& rt) {
    RectTransform::Rect r = rt.screenRect();
    const GameObject* parent = o.parent();
    if (parent && o.name() == "Handle")
        if (const Slider* s = parent->getComponent<Slider>(); s && s->enabled())
            if (const RectTransform* prt = parent->getComponent<RectTransform>()) {
                RectTransform::Rect track = prt->screenRect();
                // Centres the handle on the value's point along the track. With a track at x = 100
                // and 200 wide, a value of 0.25 and a handle 20 wide, x = 100 + 50 - 10 = 140. At
                // either end half the handle hangs over the track; y and size stay as the handle's
                // own rect has them.
                r.x = track.x + s->normalizedValue() * track.width - r.width * 0.5f;
            }
    return r;
}

} // namespace

UiPainter::UiPainter(Renderer& renderer, std::filesystem::path contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {
    auto f = loadUiFonts(fonts_);
    if (f) uiFonts_ = f.value();
    else fontError_ = f.error();
}

UiPainter::~UiPainter() {
    for (TextureHandle t : pages_) renderer_.destroyTexture(t);
}

TextureHandle UiPainter::texture(const std::string& path) {
    std::string error;
    if (!isContentPath(path)) {
        if (reported_.insert(path).second) problems_.push_back("image " + path + ": paths are relative to the content folder and stay inside it");
        return {};
    }
    // Clamped: an image's edge must not pick up its opposite edge.
    auto t = renderer_.loadTexture((contentDir_ / path).string(), TextureOptions{true, true, false}, &error);
    if (!t) {
        if (reported_.insert(path).second) problems_.push_back("image " + path + ": " + error);
        return {};
    }
    return *t;
}

// Keeps pages_[i] as the texture of atlas page i, the same index that a glyph quad carries. A page
// without a valid texture is uploaded whole; otherwise only its dirty rectangle goes up, and an
// unchanged page costs no upload.
void UiPainter::syncAtlas() {
    for (int i = 0; i < atlas_.pageCount(); ++i) {
        const AtlasPage& p = atlas_.page(i);
        ImageView view{p.width(), p.height(), PixelFormat::Alpha8, p.pixels()};
        if (static_cast<int>(pages_.size()) <= i) pages_.push_back({});
        TextureHandle& h = pages_[static_cast<size_t>(i)];
        if (!renderer_.isValid(h)) {
            h = renderer_.createTexture(view, {false, true, false});
        } else if (!p.dirty().empty()) {
            const auto& d = p.dirty();
            renderer_.updateTextureRegion(h, view, d.x0, d.y0, d.x1, d.y1);
        }
        atlas_.markUploaded(i);
    }
}

// The key is only an address, which a new Text may be given after an old one is freed, so the
// serial and every input of the layout are compared too. A changed atlas generation also forces a
// new layout, because the stored quads hold page numbers and uvs of the atlas. The reference
// points into cache_, so use it before paint() erases unused entries.
const TextLayout& UiPainter::layoutFor(const Text& t, const TextBox& box, int pixelSize) {
    CachedText& c = cache_[&t];
    c.used = true;
    HAlign h = hAlignOf(t.alignment);
    VAlign v = vAlignOf(t.alignment);
    bool same = c.serial == t.serial() && c.text == t.text && c.pixelSize == pixelSize && sameBox(c.box, box) &&
                c.h == h && c.v == v && c.bold == t.bold && c.generation == atlas_.generation();
    if (!same) {
        TextStyle style;
        style.font = t.bold && uiFonts_.title ? uiFonts_.title : uiFonts_.ui;
        style.pixelSize = pixelSize;
        style.hAlign = h;
        style.vAlign = v;
        c.serial = t.serial();
        c.text = t.text;
        c.pixelSize = pixelSize;
        c.box = box;
        c.h = h;
        c.v = v;
        c.bold = t.bold;
        c.layout = layoutText(t.text, style, box, atlas_);
        // Read after layoutText(), which works on the atlas, so that the stored number describes
        // the atlas as this layout left it.
        c.generation = atlas_.generation();
    }
    return c.layout;
}

void UiPainter::emitGlyphs(const TextLayout& layout, Color color, std::vector<OverlayQuad>& out) {
    for (const GlyphQuad& g : layout.quads) {
        // A quad whose page has no texture slot is skipped rather than read past the end of
        // pages_.
        if (g.page < 0 || g.page >= static_cast<int>(pages_.size())) continue;
        OverlayQuad q;
        q.rect = {g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0};
        q.uv0 = {g.u0, g.v0};
        q.uv1 = {g.u1, g.v1};
        q.color = color;
        q.mode = OverlayMode::Alpha;
        q.texture = pages_[static_cast<size_t>(g.page)];
        out.push_back(q);
    }
}

void UiPainter::paint(const UiSystem& ui, std::vector<OverlayQuad>& out) {
    // Entries start out unused, layoutFor() marks those it serves, and the sweep at the end drops
    // the rest, such as texts that were removed, disabled or emptied.
    for (auto& [key, c] : cache_) c.used = false;
    // Glyphs dropped for want of room: start the atlas afresh next frame.
    if (atlas_.droppedGlyphs() > droppedSeen_) {
        droppedSeen_ = atlas_.droppedGlyphs();
        atlas_.clear();
    }

    for (GameObject* o : ui.drawOrder()) {
        const RectTransform* rt = o->getComponent<RectTransform>();
        RectTransform::Rect r = placedRect(*o, *rt);
        if (const Image* img = o->getComponent<Image>(); img && img->enabled()) {
            Color c = img->color;
            // The tint replaces the image's colour; the two are not multiplied.
            if (const Button* b = o->getComponent<Button>(); b && b->enabled()) c = b->currentTint();
            OverlayQuad q;
            q.rect = {r.x, r.y, r.width, r.height};
            q.color = c;
            if (!img->texture.empty()) {
                q.texture = texture(img->texture);
                // If the texture cannot be loaded, the element still shows as a plain box in its
                // colour.
                q.mode = q.texture.valid() ? OverlayMode::Rgba : OverlayMode::Color;
            }
            if (c.a > 0.001f) out.push_back(q);
        }
        if (const Text* t = o->getComponent<Text>(); t && t->enabled() && !t->text.empty() && uiFonts_.ui) {
            const Canvas* canvas = rt->canvas();
            float scale = canvas ? canvas->scaleFactor() : 1.0f;
            // Font size is scaled to whole screen pixels: 18 at a scale of 1.5 gives 27. The lower
            // bound keeps tiny scales from rounding to 0.
            int px = std::clamp(static_cast<int>(std::lround(t->fontSize * scale)), 1, 1024);
            const TextLayout& layout = layoutFor(*t, {r.x, r.y, r.width, r.height}, px);
            // The layout may have added glyphs or a page, and emitGlyphs() needs that page's
            // handle, so sync first.
            syncAtlas();
            emitGlyphs(layout, t->color, out);
        }
    }
    std::erase_if(cache_, [](const auto& kv) { return !kv.second.used; });
}

// Laid out anew on every call. The box has no size and serves only as a position, so wrapping is
// switched off.
void UiPainter::label(std::string_view text, float x, float y, int pixelSize, Color color, std::vector<OverlayQuad>& out) {
    if (!uiFonts_.ui) return;
    TextStyle style;
    style.font = uiFonts_.ui;
    style.pixelSize = pixelSize;
    style.wrap = false;
    scratch_ = layoutText(text, style, {x, y, 0, 0}, atlas_);
    syncAtlas();
    emitGlyphs(scratch_, color, out);
}

} // namespace vorgo
