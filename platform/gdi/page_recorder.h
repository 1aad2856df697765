// What a printer page keeps of each drawing call besides its pixels: text as text in the
// font the program chose, shapes and lines as paths, bitmaps as images, so that the
// printed document stays searchable and sharp. Coordinates are surface pixels.
//
// A drawing call that can be described this way is handed to the device's recorder; one
// that cannot (a raster operation that reads the page, a patterned brush, the built-in
// font) is left to the page's pixels, and the device reports the rectangle it touched as
// a picture instead.
#pragma once

#include "gdi/font.h"
#include "gdi/rect.h"
#include "gdi/region.h"
#include "gdi/surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace w16 {

class VectorPath {
  public:
    struct Point {
        double x, y;
    };
    enum class Verb : std::uint8_t { Move, Line, Curve, Close };
    void moveTo(double x, double y) { add(Verb::Move, {{x, y}}); }
    void lineTo(double x, double y) { add(Verb::Line, {{x, y}}); }
    void curveTo(Point a, Point b, Point c) { add(Verb::Curve, {a, b, c}); }
    void close() { m_verbs.push_back(Verb::Close); }
    void rectangle(double l, double t, double r, double b);
    // An ellipse inside the box, or a rectangle with elliptic corners of rx by ry.
    void ellipse(double l, double t, double r, double b);
    void roundRect(double l, double t, double r, double b, double rx, double ry);

    const std::vector<Verb>& verbs() const { return m_verbs; }
    const std::vector<Point>& points() const { return m_points; }
    bool empty() const { return m_verbs.empty(); }

  private:
    void add(Verb v, std::initializer_list<Point> p) {
        m_verbs.push_back(v);
        m_points.insert(m_points.end(), p);
    }
    std::vector<Verb> m_verbs;
    std::vector<Point> m_points;
};

struct PathPaint {
    std::optional<std::uint32_t> fill; // XRGB
    bool evenOdd = false;
    std::optional<std::uint32_t> stroke; // XRGB
    double width = 1;
    bool stamped = false;       // a wide pen's squares: square caps, round joins
    std::vector<double> dashes; // on, off, ... in pixels; empty: solid
};

struct RecordedText {
    std::shared_ptr<RealFont> font;
    std::string_view text; // ANSI characters
    std::vector<int> penX; // each character's pen position
    int baseline = 0;
    std::uint32_t colour = 0; // XRGB
    Rect bounds;              // the character cells
};

class PageRecorder {
  public:
    virtual ~PageRecorder() = default;
    // False when the text cannot be kept as text (a font without an outline file).
    virtual bool text(const Region& clip, const RecordedText& text) = 0;
    virtual void path(const Region& clip, const VectorPath& path, const PathPaint& paint) = 0;
    // The pixels (colour or monochrome 0/1 = black/white) scaled onto dest.
    virtual void image(const Region& clip, const Rect& dest, const Surface& pixels) = 0;
    // The part of the page's pixels a recorded call changed.
    virtual void covered(const Rect& touched) = 0;
    // True when nothing has been drawn on the rectangle of the page's pixels yet: they
    // are still white there.
    virtual bool blank(const Rect& r) const = 0;
};

} // namespace w16
