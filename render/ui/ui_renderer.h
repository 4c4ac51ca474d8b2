#pragma once

// Draws the first-person framework's view overlays (the pain flash, the reticle) and then every
// active canvas over the scene, lowest sorting order first; within a canvas, parents
// before children and earlier siblings before later ones, the order the hit test assumes. Texts,
// pictures and the looks of buttons, toggles and sliders; a paged list shows only what lies inside
// its own rectangle.
//
// Layout is done in points (the window's size as the mouse reports it) and drawn at the pixel
// size, so a HiDPI screen gets sharper text, not smaller menus.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "render/ui/font.h"
#include "render/ui/sprite_batch.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Selectable;
class Slider;
class Text;
class Toggle;
class World;
struct ScreenRect;
}  // namespace engine

namespace fw {
class PainDisplay;
class SimpleCrosshair;
}  // namespace fw

namespace render {

class GpuTextureCache;

// Which widget the pointer is over and which one it holds down, for their looks.
struct PointerLook {
  const engine::Selectable* hovered = nullptr;
  const engine::Selectable* pressed = nullptr;
  // The widget a keyboard or pad player has moved to: lit and ringed.
  const engine::Selectable* focused = nullptr;
};

struct UiFrameStats {
  int canvases = 0;
  int drawCalls = 0;
};

class UiRenderer {
public:
  static std::unique_ptr<UiRenderer> Create(GpuTextureCache& textures, std::string& error);

  void Draw(engine::World& world, engine::Vector2 pointSize, int drawableWidth, int drawableHeight,
            const PointerLook& pointer);
  const UiFrameStats& stats() const { return stats_; }

private:
  struct ColoredGlyph {
    size_t glyph;
    engine::Color color;
  };
  struct CachedText {
    std::string source;
    engine::Color color;
    bool rich = true;
    uint64_t seen = 0;
    std::vector<ColoredGlyph> glyphs;
  };
  struct Line {
    size_t begin, end;
    float width;
  };
  struct Pass {
    engine::Vector2 points;
    float pixelRatio;
    float canvasScale;
    const PointerLook* pointer;
  };

  UiRenderer(GpuTextureCache& textures) : textures_(textures) {}
  // What the first-person framework asks drawn over the view: the pain flash and the reticle.
  void DrawViewOverlays(int width, int height);
  void DrawObject(const engine::GameObject& object, const Pass& pass);
  void DrawImage(const engine::Image& image, const PixelRect& rect, const engine::Selectable* owner, const Pass& pass);
  void DrawText(const engine::Text& text, const PixelRect& rect, const Pass& pass);
  void DrawButtonPanel(const engine::Selectable& button, const PixelRect& rect, const Pass& pass);
  void DrawSlider(const engine::Slider& slider, const PixelRect& rect, const Pass& pass);
  void DrawToggle(const engine::Toggle& toggle, const PixelRect& rect, const Pass& pass);
  const std::vector<ColoredGlyph>& GlyphsOf(const engine::Text& text);
  PixelRect ToPixels(const engine::ScreenRect& rect, const Pass& pass) const;
  // The widget's colour as the pointer leaves it: lighter when hovered, darker when pressed,
  // faded when it cannot be pressed.
  static engine::Color StateTint(engine::Color base, const engine::Selectable& widget, const PointerLook& pointer);

  GpuTextureCache& textures_;
  std::unique_ptr<Font> font_;
  std::unique_ptr<SpriteBatch> batch_;
  std::vector<const engine::Canvas*> canvases_;
  std::vector<const fw::SimpleCrosshair*> crosshairs_;
  std::vector<const fw::PainDisplay*> painFlashes_;
  std::unordered_map<const engine::Text*, CachedText> texts_;
  std::vector<Line> lines_;
  UiFrameStats stats_;
  uint64_t frame_ = 0;
};

}  // namespace render
