#!/usr/bin/env python3
"""Writes the app's icons to assets/icons/ as SVG paths on a 24-unit grid.

The renderer fills paths and does not stroke them, so every 2-unit stroke is written as
its outline: a stroke is the union of round-capped segments and arcs, each a closed
polygon turned the same way, and a hole is a polygon turned the other way. All paths of
an icon are filled together with the nonzero rule. Run it after changing a shape:
    python3 scripts/make_icons.py
"""
import math
import pathlib

STROKE = 2.0
STEPS = 48  # points per full circle


def area(points):
    return 0.5 * sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))


def solid(points):
    return points if area(points) > 0 else points[::-1]


def hole(points):
    return points[::-1] if area(points) > 0 else points


def circle(cx, cy, r, steps=STEPS):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def arc_points(cx, cy, r, a0, a1, steps):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def capsule(p0, p1, width=STROKE):
    """A segment with round caps."""
    (x0, y0), (x1, y1) = p0, p1
    r = width / 2
    heading = math.degrees(math.atan2(y1 - y0, x1 - x0))
    half = STEPS // 2
    return solid(arc_points(x1, y1, r, heading - 90, heading + 90, half) +
                 arc_points(x0, y0, r, heading + 90, heading + 270, half))


def polyline(points, width=STROKE):
    return [capsule(a, b, width) for a, b in zip(points, points[1:])]


def band(cx, cy, r, a0, a1, width=STROKE):
    """A round-capped arc of radius r from angle a0 to a1 (degrees, clockwise on screen)."""
    steps = max(8, int(abs(a1 - a0) / 360 * STEPS * 2))
    outer = arc_points(cx, cy, r + width / 2, a0, a1, steps)
    inner = arc_points(cx, cy, r - width / 2, a1, a0, steps)
    shapes = [solid(outer + inner)]
    for a in (a0, a1):
        end = (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
        shapes.append(solid(circle(end[0], end[1], width / 2, 24)))
    return shapes


def rounded_rect(x0, y0, x1, y1, r):
    points = []
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]
    for cx, cy, start in corners:
        points += arc_points(cx, cy, r, start, start + 90, 8)
    return points


def rounded_ring(x0, y0, x1, y1, r, width=STROKE):
    """The outline of a rounded rectangle, centred on its edge."""
    h = width / 2
    return [solid(rounded_rect(x0 - h, y0 - h, x1 + h, y1 + h, r + h)),
            hole(rounded_rect(x0 + h, y0 + h, x1 - h, y1 - h, max(r - h, 0.01)))]


def ring(cx, cy, r, width=STROKE):
    return [solid(circle(cx, cy, r + width / 2)), hole(circle(cx, cy, r - width / 2))]


def arrowhead(cx, cy, r, angle, length=4.0, width=6.0):
    """A filled head on a circle of radius r at `angle`, pointing anticlockwise on screen."""
    a = math.radians(angle)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    dx, dy = math.sin(a), -math.cos(a)  # the tangent towards smaller angles
    nx, ny = -dy, dx
    back = (px - dx * 1.0, py - dy * 1.0)
    return [solid([(px + dx * length, py + dy * length),
                   (back[0] + nx * width / 2, back[1] + ny * width / 2),
                   (back[0] - nx * width / 2, back[1] - ny * width / 2)])]


def gear_outline(cx, cy):
    """The gear as a 2-unit outline round a ring, the same line weight as every other icon."""
    return gear_shape(cx, cy, 10.5, 8.0, solid) + gear_shape(cx, cy, 8.5, 6.0, hole) + ring(cx, cy, 2.5)


def gear_shape(cx, cy, outer, root, turn, teeth=8):
    points = []
    step = 360 / teeth
    for i in range(teeth):
        a = i * step
        for angle, radius in ((a - step * 0.18, outer), (a + step * 0.18, outer),
                              (a + step * 0.32, root), (a + step * 0.68, root)):
            points.append((cx + radius * math.cos(math.radians(angle)),
                           cy + radius * math.sin(math.radians(angle))))
    return [turn(points)]


def ellipse(cx, cy, rx, ry, tilt, steps=STEPS):
    t = math.radians(tilt)
    return [(cx + rx * math.cos(a) * math.cos(t) - ry * math.sin(a) * math.sin(t),
             cy + rx * math.cos(a) * math.sin(t) + ry * math.sin(a) * math.cos(t))
            for a in (2 * math.pi * i / steps for i in range(steps))]


def lock_body():
    return rounded_ring(6, 11, 18, 20, 2) + [solid(circle(12, 15.5, 1.5, 24))]


ICONS = {
    "help": ring(12, 12, 10) + band(12, 9.25, 2.75, 200, 380)
            + polyline([(14.58, 10.19), (12, 12.1), (12, 13.6)]) + [solid(circle(12, 17.1, 1.3, 24))],
    "settings": gear_outline(12, 12),
    "lock": lock_body() + polyline([(8, 10), (8, 7)]) + band(12, 7, 4, 180, 360) + polyline([(16, 7), (16, 10)]),
    "unlock": lock_body() + polyline([(8, 10), (8, 6)]) + band(12, 6, 4, 180, 360) + polyline([(16, 6), (16, 7)]),
    "range": polyline([(3, 8), (21, 8)]) + polyline([(3, 16), (21, 16)])
             + [solid(circle(15, 8, 2.75)), solid(circle(9, 16, 2.75))],
    "play": [solid([(8.5, 6), (18, 12), (8.5, 18)])] + polyline([(8.5, 6), (18, 12), (8.5, 18), (8.5, 6)]),
    "stop": [solid(rounded_rect(6, 6, 18, 18, 2))],
    "reset": band(12, 12.5, 7.5, 232, 505) + arrowhead(12, 12.5, 7.5, 226),
    "sticks": polyline([(5, 20), (17.5, 4.5)]) + polyline([(19, 20), (6.5, 4.5)])
              + [solid(circle(17.8, 4.1, 1.7, 24)), solid(circle(6.2, 4.1, 1.7, 24))],
    "pack": rounded_ring(4, 9, 20, 20, 2) + polyline([(6, 5.5), (18, 5.5)]) + polyline([(8, 2), (16, 2)]),
    "home": polyline([(3, 11), (12, 3), (21, 11)]) + polyline([(5.5, 9.5), (5.5, 20), (18.5, 20), (18.5, 9.5)])
            + polyline([(10, 20), (10, 14.5), (14, 14.5), (14, 20)]),
    "close": polyline([(6, 6), (18, 18)]) + polyline([(18, 6), (6, 18)]),
    "chevron": polyline([(9, 5), (16, 12), (9, 19)]),
    "notation": [solid(ellipse(7, 18.5, 3.0, 2.1, -20)), solid(ellipse(17, 16.5, 3.0, 2.1, -20))]
                + polyline([(9.6, 17.5), (9.6, 5.5)]) + polyline([(19.6, 15.5), (19.6, 3.5)])
                + [solid([(8.6, 4.4), (20.6, 2.4), (20.6, 6.4), (8.6, 8.4)])],
    "tick": polyline([(4.5, 12.5), (9.5, 17.5), (19.5, 6.5)]),
}


def write(name, shapes, folder):
    body = "\n".join(
        f'  <path d="M {" L ".join(f"{x:.2f} {y:.2f}" for x, y in shape)} Z"/>' for shape in shapes)
    text = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">\n'
            f'  <!-- {name}: 2-unit strokes as outlines, filled together (nonzero) -->\n'
            f'{body}\n</svg>\n')
    (folder / f"{name}.svg").write_text(text)


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "assets" / "icons"
    folder.mkdir(parents=True, exist_ok=True)
    for name, shapes in ICONS.items():
        write(name, shapes, folder)


if __name__ == "__main__":
    main()
