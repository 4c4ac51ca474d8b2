/*
 * Draws the game's 2D layer over the finished view: pain flashes, then crosshairs, then the
 * canvases from the lowest sorting order to the highest. Each frame Draw gathers these from the
 * active objects, and DrawObject walks each canvas's tree, parents before children, so later quads
 * cover earlier ones. Layout is computed in window points and turned into drawable pixels through
 * the Pass, which also carries the canvas scale and the pointer's state. Everything becomes quads
 * in one SpriteBatch between its Begin and End. Texts keep their decoded glyphs from frame to
 * frame, keyed by widget.
 */
#include "render/ui/ui_renderer.h"

#include "rig/touch_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_snap_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "framework/player/pain_display.h"
#include "framework/player/simple_crosshair.h"
#include "render/gl/gpu_texture_cache.h"
#include "render/scene/active_objects.h"

namespace render {

namespace {

using engine::Color;

// The house look of widgets that bring no picture of their own: dark stone panels edged in
// tarnished brass, with an ember-orange accent for what is filled or switched on.
constexpr Color kPanel{0.13f, 0.11f, 0.10f, 0.92f};
constexpr Color kEdge{0.72f, 0.54f, 0.28f, 1};
constexpr Color kFocusRing{1.0f, 0.93f, 0.55f, 1};  // a pale gold, apart from every panel colour
constexpr Color kTrack{0.07f, 0.06f, 0.06f, 0.92f};
constexpr Color kAccent{0.95f, 0.52f, 0.14f, 1};
constexpr Color kKnob{0.96f, 0.88f, 0.66f, 1};
constexpr Color kShadow{0, 0, 0, 0.65f};

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Blends the colour only and keeps the alpha of `c`: 0.13 moved 0.22 of the way to 1 becomes about
// 0.32.
Color Toward(Color c, Color to, float t) {
  return {c.r + (to.r - c.r) * t, c.g + (to.g - c.g) * t, c.b + (to.b - c.b) * t, c.a};
}

}  // namespace

// The font comes first, then the batch; whichever fails leaves its reason in `error` and the
// half-built renderer is released.
std::unique_ptr<UiRenderer> UiRenderer::Create(GpuTextureCache& textures, std::string& error) {
  std::unique_ptr<UiRenderer> renderer(new UiRenderer(textures));
  renderer->font_ = Font::Load("", error);
  if (!renderer->font_) return nullptr;
  renderer->batch_ = SpriteBatch::Create(error);
  if (!renderer->batch_) return nullptr;
  return renderer;
}

void UiRenderer::Draw(engine::World& world, engine::Vector2 pointSize, int drawableWidth, int drawableHeight,
                      const PointerLook& pointer) {
  // Counts calls, including those that return early below; the text cache measures age with it.
  ++frame_;
  stats_ = {};
  // The lists hold bare pointers into the world, valid for this call only, so they are refilled
  // from nothing each time.
  canvases_.clear();
  crosshairs_.clear();
  painFlashes_.clear();
  ForEachActiveObject(world, [this](const engine::GameObject& object) {
    if (const auto* crosshair = object.GetComponent<fw::SimpleCrosshair>(); crosshair && crosshair->visible()) {
      crosshairs_.push_back(crosshair);
    }
    if (const auto* pain = object.GetComponent<fw::PainDisplay>(); pain && pain->isActiveAndEnabled() && pain->showing()) {
      painFlashes_.push_back(pain);
    }
    // A canvas inside another is drawn in its own turn, by its own order, as clicks find it: a
    // dialog on a canvas of a higher order stands over the touch controls and takes their clicks.
    const engine::Canvas* canvas = object.GetComponent<engine::Canvas>();
    if (canvas && canvas->enabled()) canvases_.push_back(canvas);
  });
  // Canvases of one order keep their scene order (sorted in place: no scratch memory per frame).
  for (size_t i = 1; i < canvases_.size(); ++i) {
    // The strict comparison is what keeps equal orders in place: orders 5, 0, 0 become 0, 0, 5
    // with the two zeros still in scene order.
    for (size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j) {
      std::swap(canvases_[j - 1], canvases_[j]);
    }
  }
  // Besides saving an empty pass, this guards the division by pointSize.x below. The stats stay at
  // zero.
  if ((canvases_.empty() && crosshairs_.empty() && painFlashes_.empty()) || pointSize.x <= 0 || pointSize.y <= 0) {
    return;
  }

  batch_->Begin(drawableWidth, drawableHeight, textures_.white());
  // Drawn before the canvases, so menus and readouts cover the flash and the reticle.
  DrawViewOverlays(drawableWidth, drawableHeight);
  for (const engine::Canvas* canvas : canvases_) {
    // Pixels per point come from the width alone: 2560 pixels over 1280 points give 2. The scale
    // factor is each canvas's own, so the Pass is built anew for each.
    Pass pass{pointSize, static_cast<float>(drawableWidth) / pointSize.x, canvas->ScaleFactor(pointSize), &pointer};
    DrawObject(canvas->gameObject(), pass);
  }
  batch_->End();
  stats_.canvases = static_cast<int>(canvases_.size());
  // Read after End, which draws the last of what was gathered.
  stats_.drawCalls = batch_->drawCalls();

  // Forget the texts of widgets that are gone.
  if (frame_ % 120 == 0) {
    // At frame 240 an entry last seen at 100 goes and one seen at 120 stays. A text hidden for
    // longer is simply decoded again when it returns.
    std::erase_if(texts_, [this](const auto& entry) { return entry.second.seen + 120 < frame_; });
  }
}

void UiRenderer::DrawViewOverlays(int width, int height) {
  const PixelRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  for (const fw::PainDisplay* pain : painFlashes_) {
    const unsigned texture = textures_.Get(std::static_pointer_cast<engine::Texture>(pain->texture.asset()));
    // Clamped because the flash strength becomes the alpha of a picture stretched over the whole
    // screen.
    batch_->Quad(screen, {1, 1, 1, std::clamp(pain->flash(), 0.0f, 1.0f)}, texture);
  }
  // The reticle: four short strokes around a gap, each edged in black so it reads on any wall.
  const float unit = std::max(1.0f, static_cast<float>(height) / 720.0f);
  // A whole-pixel centre, with a whole-pixel half width, keeps the strokes' long sides sharp. At
  // 1080 lines the unit is 1.5, so the half width rounds to 2 and a stroke is 4 pixels wide.
  const float cx = std::round(static_cast<float>(width) * 0.5f), cy = std::round(static_cast<float>(height) * 0.5f);
  const float gap = 6 * unit, length = 9 * unit, half = std::max(1.0f, std::round(unit));
  for (const fw::SimpleCrosshair* crosshair : crosshairs_) {
    const unsigned texture = textures_.Get(std::static_pointer_cast<engine::Texture>(crosshair->texture.asset()));
    const PixelRect strokes[] = {{cx - half, cy + gap, cx + half, cy + gap + length},
                                 {cx - half, cy - gap - length, cx + half, cy - gap},
                                 {cx + gap, cy - half, cx + gap + length, cy + half},
                                 {cx - gap - length, cy - half, cx - gap, cy + half}};
    // The dark edges all go before the strokes, so the texture changes between the two loops and
    // not at every stroke.
    for (const PixelRect& s : strokes) batch_->Fill({s.x0 - unit, s.y0 - unit, s.x1 + unit, s.y1 + unit}, kShadow);
    for (const PixelRect& s : strokes) batch_->Quad(s, {1, 1, 1, 0.92f}, texture);
  }
}

// Both spaces have y up, so scaling is enough: at ratio 2, min (10, 20) with size (100, 30)
// becomes (20, 40) to (220, 100).
PixelRect UiRenderer::ToPixels(const engine::ScreenRect& rect, const Pass& pass) const {
  const float k = pass.pixelRatio;
  return {rect.min.x * k, rect.min.y * k, (rect.min.x + rect.size.x) * k, (rect.min.y + rect.size.y) * k};
}

// Draws the object's own components, then its children over them, then the focus ring. An early
// return leaves out the whole subtree, since children are reached only from here.
void UiRenderer::DrawObject(const engine::GameObject& object, const Pass& pass) {
  if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return;
  if (const auto* control = object.GetComponent<rig::TouchControl>(); control && control->hiddenWithoutTouch()) return;
  const engine::UIRect* layout = object.GetComponent<engine::UIRect>();
  // An object without a layout of its own covers the whole window.
  const engine::ScreenRect screen =
      layout ? layout->ComputeScreenRect(pass.points) : engine::ScreenRect{{0, 0}, pass.points};
  const PixelRect rect = ToPixels(screen, pass);

  // The widget a picture on this object belongs to: its look follows the widget's state.
  const engine::Selectable* owner = object.GetComponent<engine::Selectable>();
  // A button with an Image on the same object wears that picture, tinted by the button's state, in
  // place of the house panel.
  const bool hasImage = object.GetComponent<engine::Image>() != nullptr;
  // Components draw in the order they sit on the object, so a later one covers an earlier one.
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (auto* image = dynamic_cast<const engine::Image*>(component.get())) {
      DrawImage(*image, rect, owner, pass);
    } else if (auto* text = dynamic_cast<const engine::Text*>(component.get())) {
      DrawText(*text, rect, pass);
    } else if (auto* slider = dynamic_cast<const engine::Slider*>(component.get())) {
      DrawSlider(*slider, rect, pass);
    } else if (auto* toggle = dynamic_cast<const engine::Toggle*>(component.get())) {
      DrawToggle(*toggle, rect, pass);
    } else if (auto* button = dynamic_cast<const engine::Button*>(component.get()); button && !hasImage) {
      DrawButtonPanel(*button, rect, pass);
    }
  }

  const auto* list = object.GetComponent<engine::ScrollSnapList>();
  // Set after the list's own components and lifted before its focus ring, so only what lies below
  // the list is cut to its rectangle.
  if (list && list->enabled()) batch_->SetClip(rect);
  for (const engine::Transform* child : object.transform().children()) {
    // A canvas below this one has its own turn.
    if (!child->gameObject().GetComponent<engine::Canvas>()) DrawObject(child->gameObject(), pass);
  }
  if (list && list->enabled()) batch_->SetClip(std::nullopt);
  // The focused widget wears a bright ring outside its edge, over its children, so it reads on
  // any panel.
  if (owner && owner == pass.pointer->focused) {
    // The ring ignores the canvas scale, so it is equally thick on every canvas. At ratio 2 it is
    // 6 pixels wide inside a rectangle grown by 9, which leaves a gap of 3 around the widget.
    const float ring = std::max(2.0f, 3.0f * pass.pixelRatio);
    batch_->Outline({rect.x0 - ring * 1.5f, rect.y0 - ring * 1.5f, rect.x1 + ring * 1.5f, rect.y1 + ring * 1.5f}, kFocusRing, ring);
  }
}

// The first matching state wins: a disabled widget is dimmed and half transparent whatever the
// pointer does, and a pressed one darkens even while hovered. Keyboard or pad focus looks the same
// as hovering.
Color UiRenderer::StateTint(Color base, const engine::Selectable& widget, const PointerLook& pointer) {
  if (!widget.IsInteractable()) return {base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, base.a * 0.5f};
  if (pointer.pressed == &widget) return Scaled(base, 0.7f);
  if (pointer.hovered == &widget || pointer.focused == &widget) return Toward(base, Color::White(), 0.22f);
  return base;
}

void UiRenderer::DrawImage(const engine::Image& image, const PixelRect& rect, const engine::Selectable* owner,
                           const Pass& pass) {
  // Only a Selectable on the same object tints the picture; one on a parent does not.
  Color color = owner ? StateTint(image.color, *owner, *pass.pointer) : image.color;
  const unsigned texture = textures_.Get(std::static_pointer_cast<engine::Texture>(image.picture.asset()));
  // A partial fill (a health bar) shows the left part of the picture.
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  PixelRect shown = rect;
  shown.x1 = rect.x0 + rect.width() * fill;
  // The texture is cut at the same fraction as the rectangle, so the picture is not squeezed: a
  // 200 pixel bar at 0.25 draws 50 pixels showing its left quarter.
  batch_->Quad(shown, color, texture, {0, 0}, {fill, 1});
}

void UiRenderer::DrawButtonPanel(const engine::Selectable& button, const PixelRect& rect, const Pass& pass) {
  // Three canvas units become points through the canvas scale and pixels through the ratio: 3 ×
  // 1.5 × 2 = 9. The floor of one pixel keeps the edge visible on a small canvas.
  const float edge = std::max(1.0f, 3.0f * pass.canvasScale * pass.pixelRatio);
  batch_->Fill(rect, StateTint(kPanel, button, *pass.pointer));
  batch_->Outline(rect, StateTint(kEdge, button, *pass.pointer), edge);
}

void UiRenderer::DrawSlider(const engine::Slider& slider, const PixelRect& rect, const Pass& pass) {
  const float height = rect.height();
  const float mid = (rect.y0 + rect.y1) * 0.5f;
  const float knob = height;
  // The handle's centre travels between points half a height in from each end, so the handle stays
  // inside the widget. For a 200 by 20 slider from x = 0 that is 10 to 190; at value 0.5 the
  // centre is 100 and the handle spans 94 to 106.
  const float x0 = rect.x0 + knob * 0.5f, x1 = rect.x1 - knob * 0.5f;
  const float at = x0 + (x1 - x0) * slider.normalizedValue();
  const PixelRect track{rect.x0, mid - height * 0.18f, rect.x1, mid + height * 0.18f};
  batch_->Fill(track, StateTint(kTrack, slider, *pass.pointer));
  // The filled part ends at the handle's centre, and the handle drawn next hides that end.
  batch_->Fill({track.x0, track.y0, at, track.y1}, StateTint(kAccent, slider, *pass.pointer));
  const PixelRect handle{at - knob * 0.3f, rect.y0, at + knob * 0.3f, rect.y1};
  batch_->Fill(handle, StateTint(kKnob, slider, *pass.pointer));
  batch_->Outline(handle, Scaled(kEdge, 0.6f), std::max(1.0f, 2.0f * pass.canvasScale * pass.pixelRatio));
}

void UiRenderer::DrawToggle(const engine::Toggle& toggle, const PixelRect& rect, const Pass& pass) {
  // A box as high as the widget at its left end; labels are the toggle's own texts.
  const float side = std::min(rect.height(), rect.width());
  // The box hangs from the top edge, which shows only when the widget is taller than wide: 30 by
  // 50 gives a 30 pixel box in the upper part.
  const PixelRect box{rect.x0, rect.y1 - side, rect.x0 + side, rect.y1};
  const float edge = std::max(1.0f, 3.0f * pass.canvasScale * pass.pixelRatio);
  batch_->Fill(box, StateTint(kTrack, toggle, *pass.pointer));
  batch_->Outline(box, StateTint(kEdge, toggle, *pass.pointer), edge);
  if (toggle.isOn()) {
    // 24% off each side leaves a mark 52% as wide as the box.
    const float inset = side * 0.24f;
    batch_->Fill({box.x0 + inset, box.y0 + inset, box.x1 - inset, box.y1 - inset}, StateTint(kAccent, toggle, *pass.pointer));
  }
}

// Returns the widget's text as glyph numbers with colours, decoding again only when the text,
// colour or rich flag changed. Size is not part of the check, because glyph numbers are the same
// in every atlas. The check also covers a new widget that reuses the address of an old one.
const std::vector<UiRenderer::ColoredGlyph>& UiRenderer::GlyphsOf(const engine::Text& text) {
  CachedText& cached = texts_[&text];
  // Stamped on hits too, or Draw would drop texts that are still shown.
  cached.seen = frame_;
  if (cached.source == text.text && cached.color == text.color && cached.rich == text.richText && !cached.glyphs.empty()) {
    return cached.glyphs;
  }
  cached.source = text.text;
  cached.color = text.color;
  cached.rich = text.richText;
  cached.glyphs.clear();
  // Plain text becomes a single run, so both kinds share the loop below.
  const std::vector<engine::TextRun> runs =
      text.richText ? text.runs() : std::vector<engine::TextRun>{{text.text, text.color}};
  for (const engine::TextRun& run : runs) {
    for (size_t i = 0; i < run.text.size();) {
      const uint32_t cp = NextCodepoint(run.text, i);
      // Dropped so that "\r\n" makes one line break.
      if (cp == '\r') continue;
      // SIZE_MAX marks a newline. It is no index into the face's glyphs, so whoever walks this
      // list must stop at it.
      cached.glyphs.push_back({cp == '\n' ? SIZE_MAX : Font::GlyphIndex(cp), run.color});
    }
  }
  return cached.glyphs;
}

void UiRenderer::DrawText(const engine::Text& text, const PixelRect& rect, const Pass& pass) {
  if (text.text.empty() || text.color.a <= 0) return;
  // Font size 24 at canvas scale 1.5 and ratio 2 is 72 pixels. FaceFor answers with the 80 atlas,
  // and `k` below becomes 0.9, the factor for all of that atlas's metrics.
  const float pixelSize = static_cast<float>(text.fontSize) * pass.canvasScale * pass.pixelRatio;
  if (pixelSize < 1) return;
  const FontFace& face = font_->FaceFor(pixelSize);
  // The face has no glyphs when its atlas could not be baked.
  if (face.glyphs.empty()) return;
  const float k = pixelSize / face.pixelSize;
  const std::vector<ColoredGlyph>& glyphs = GlyphsOf(text);
  const size_t space = Font::GlyphIndex(' ');

  // Lines: broken at newlines, and wrapped at the last space that keeps a line inside the rect.
  lines_.clear();
  // Half a pixel of slack keeps rounding from wrapping a text that just fits.
  const float limit = rect.width() + 0.5f;
  size_t begin = 0;
  // The `<=` lets a text ending in a newline yield one more, empty line, which counts towards the
  // block's height.
  while (begin <= glyphs.size()) {
    float width = 0, widthAtBreak = 0;
    size_t end = begin, lastBreak = SIZE_MAX;
    for (; end < glyphs.size() && glyphs[end].glyph != SIZE_MAX; ++end) {
      const float advance = face.glyphs[glyphs[end].glyph].advance * k;
      if (glyphs[end].glyph == space) {
        lastBreak = end;
        // Taken before the space's own advance, so a wrapped line is measured, and later centred
        // or right-aligned, without its trailing space.
        widthAtBreak = width;
      } else if (width + advance > limit && lastBreak != SIZE_MAX) {
        // Only a glyph other than a space can overflow, and only after a space was seen: a single
        // word wider than the rectangle runs on past its edge.
        break;
      }
      width += advance;
    }
    // The scan stopped in mid-word, so the line ends at the last space and the next starts just
    // after it. The part of the word already scanned is measured again there.
    if (end < glyphs.size() && glyphs[end].glyph != SIZE_MAX && lastBreak != SIZE_MAX) {
      lines_.push_back({begin, lastBreak, widthAtBreak});
      begin = lastBreak + 1;
    } else {
      lines_.push_back({begin, end, width});
      // Steps over the newline marker, or past the end of the text.
      begin = end + 1;
    }
    if (end >= glyphs.size()) break;
  }

  using engine::TextAnchor;
  const TextAnchor a = text.alignment;
  // Column 0 is left, 1 centre, 2 right; row 0 is top, 1 middle, 2 bottom. An anchor not named in
  // the tests counts as right or bottom.
  const int column = (a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft)      ? 0
                     : (a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter || a == TextAnchor::LowerCenter) ? 1
                                                                                                                     : 2;
  const int row = (a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter || a == TextAnchor::UpperRight)    ? 0
                  : (a == TextAnchor::MiddleLeft || a == TextAnchor::MiddleCenter || a == TextAnchor::MiddleRight) ? 1
                                                                                                                 : 2;
  const float lineHeight = face.lineHeight * k;
  const float block = lineHeight * static_cast<float>(lines_.size());
  // The top edge of the block, with y up: in a rectangle from 0 to 100, a block 40 high has its
  // top at 100, 70 or 40 for top, middle or bottom.
  const float top = row == 0 ? rect.y1 : row == 1 ? (rect.y0 + rect.y1 + block) * 0.5f : rect.y0 + block;
  // Every text casts a small shadow, so it reads over a lit wall as well as over a dark one; an
  // outlined text is drawn dark eight times around itself first, so it reads over anything.
  const float shadow = std::max(1.0f, pixelSize * 0.06f);
  const float edge = text.outline > 0 ? std::max(1.0f, text.outline * pass.canvasScale * pass.pixelRatio) : 0;
  struct Offset {
    float dx, dy;
  };
  // Both tables end with the zero offset, the text itself, and `layers` must equal the length of
  // the table chosen.
  const Offset kShadowOnly[] = {{shadow, -shadow}, {0, 0}};
  const Offset kOutlined[] = {{-edge, -edge}, {0, -edge}, {edge, -edge}, {-edge, 0}, {edge, 0},
                              {-edge, edge},  {0, edge},  {edge, edge},  {0, 0}};
  const Offset* offsets = edge > 0 ? kOutlined : kShadowOnly;
  const int layers = edge > 0 ? 9 : 2;

  // Each layer draws the whole text before the next begins, so no letter's dark copy lands on a
  // neighbour already drawn in colour.
  for (int layer = 0; layer < layers; ++layer) {
    const float dx = offsets[layer].dx, dy = offsets[layer].dy;
    const bool dark = layer + 1 < layers;
    for (size_t l = 0; l < lines_.size(); ++l) {
      const Line& line = lines_[l];
      float pen = column == 0 ? rect.x0 : column == 1 ? (rect.x0 + rect.x1 - line.width) * 0.5f : rect.x1 - line.width;
      // Rounded before the offset is added, so every layer moves by exactly its offset from the
      // same start.
      pen = std::round(pen) + dx;
      const float baseline = std::round(top - face.ascent * k - lineHeight * static_cast<float>(l)) + dy;
      // A line's end excludes the newline marker, so SIZE_MAX never reaches the lookup below.
      for (size_t i = line.begin; i < line.end && i < glyphs.size(); ++i) {
        const Glyph& g = face.glyphs[glyphs[i].glyph];
        Color color = glyphs[i].color;
        // The shadow fades with the text: at alpha 0.5 it has 0.65 × 0.5 = 0.325.
        if (dark) color = {kShadow.r, kShadow.g, kShadow.b, kShadow.a * color.a};
        // Glyph boxes run y down and the screen y up, so y is negated and the edges swap, and v
        // swaps with them. With a baseline of 100, y0 = -20 and y1 = 5 at k = 1 span 95 to 120.
        batch_->Quad({pen + g.x0 * k, baseline - g.y1 * k, pen + g.x1 * k, baseline - g.y0 * k}, color, face.texture,
                     {g.u0, g.v1}, {g.u1, g.v0});
        pen += g.advance * k;
      }
    }
  }
}

}  // namespace render
