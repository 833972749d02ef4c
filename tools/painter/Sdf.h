#pragma once
#include <functional>
#include <vector>

#include "Geometry.h"

namespace painter {

// A shape as a signed distance: negative inside, in design units. Combining distances
// with min/max keeps edges exact enough for one-pixel anti-aliasing.
using Shape = std::function<float(V2)>;

namespace sdf {

Shape Circle(V2 centre, float radius);
Shape Ellipse(V2 centre, V2 radii);  // approximate distance, fine for small icons
// A box centred at `centre` with half extents `half` and corner radius `radius`.
Shape Box(V2 centre, V2 half, float radius = 0);
// A capsule: the segment a-b thickened by `radius` (round ends).
Shape Segment(V2 a, V2 b, float radius);
// A closed polygon (either winding), exact distance.
Shape Polygon(std::vector<V2> points);
// A circle's outline `thickness` wide.
Shape Ring(V2 centre, float radius, float thickness);
// Part of a ring from `fromDeg` clockwise to `toDeg` (degrees from 12 o'clock), round ends.
Shape Arc(V2 centre, float radius, float thickness, float fromDeg, float toDeg);
// A regular star with `points` tips.
Shape Star(V2 centre, float outer, float inner, int points, float rotationDeg = 0);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);  // a without b
Shape Grow(Shape a, float by);     // rounder and bigger (negative shrinks)
Shape Outline(Shape a, float thickness);
Shape Translate(Shape a, V2 by);
// Turned about `pivot` by `degrees` clockwise.
Shape Turn(Shape a, V2 pivot, float degrees);

}  // namespace sdf
}  // namespace painter
