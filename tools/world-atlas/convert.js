#!/usr/bin/env node
// Turns one world-atlas TopoJSON file (Natural Earth countries and land) into the map's compact
// binary shapes: land polygons, country borders (arcs two countries share) and coastlines (arcs
// only one country uses). Rings and lines that cross the antimeridian are cut at +-180 degrees.
//
// usage: convert.js countries-110m.json world-110m.bin
//
// Output, little-endian:
//   "PLMAP1\0\0", uint32 layer count (3: land, borders, coasts)
//   per layer: uint32 shape count; per shape: float32 bbox (min lon, min lat, max lon, max lat),
//   uint32 ring count; per ring: uint32 point count, then float32 lon, lat per point.
'use strict';
const fs = require('fs');

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: convert.js countries-NNm.json world-NNm.bin');
  process.exit(2);
}
const topology = JSON.parse(fs.readFileSync(input, 'utf8'));

// Arcs as absolute lon/lat points.
const [sx, sy] = topology.transform.scale;
const [tx, ty] = topology.transform.translate;
const arcs = topology.arcs.map((arc) => {
  let x = 0;
  let y = 0;
  return arc.map(([dx, dy]) => {
    x += dx;
    y += dy;
    return [x * sx + tx, y * sy + ty];
  });
});

function arcPoints(index) {
  return index >= 0 ? arcs[index] : arcs[~index].slice().reverse();
}

function ringPoints(indices) {
  const points = [];
  for (const index of indices) {
    const part = arcPoints(index);
    points.push(...(points.length ? part.slice(1) : part));
  }
  return points;
}

function polygonsOf(geometry) {
  if (geometry.type === 'Polygon') return [geometry.arcs];
  if (geometry.type === 'MultiPolygon') return geometry.arcs;
  return [];
}

// Longitudes made continuous along a ring: each step takes the shorter way round.
function unwrap(points) {
  const out = [];
  let shift = 0;
  for (let i = 0; i < points.length; ++i) {
    const [lon, lat] = points[i];
    if (i > 0) {
      const step = lon + shift - out[i - 1][0];
      if (step > 180) shift -= 360;
      else if (step < -180) shift += 360;
    }
    out.push([lon + shift, lat]);
  }
  return out;
}

// Keeps the part of a closed ring with lon >= bound (keepAbove) or lon <= bound.
function clipRing(points, bound, keepAbove) {
  const inside = ([lon]) => (keepAbove ? lon >= bound : lon <= bound);
  const out = [];
  for (let i = 0; i < points.length; ++i) {
    const a = points[i];
    const b = points[(i + 1) % points.length];
    if (inside(a)) out.push(a);
    if (inside(a) !== inside(b)) {
      const t = (bound - a[0]) / (b[0] - a[0]);
      out.push([bound, a[1] + t * (b[1] - a[1])]);
    }
  }
  return out;
}

// A ring as one or more rings inside [-180, 180].
function cutRing(points) {
  let ring = unwrap(points);
  const first = ring[0];
  const last = ring[ring.length - 1];
  // A ring round a pole (Antarctica) ends a full turn from where it began: close it over the pole.
  if (Math.abs(last[0] - first[0]) > 180) {
    const meanLat = ring.reduce((sum, p) => sum + p[1], 0) / ring.length;
    const pole = meanLat < 0 ? -90 : 90;
    ring = ring.concat([[last[0], pole], [first[0], pole]]);
  } else if (last[0] !== first[0] || last[1] !== first[1]) {
    ring.push(first);
  }
  const lons = ring.map((p) => p[0]);
  const lo = Math.floor((Math.min(...lons) + 180) / 360);
  const hi = Math.ceil((Math.max(...lons) + 180) / 360);
  const pieces = [];
  for (let k = lo; k < hi; ++k) {
    const west = k * 360 - 180;
    let piece = clipRing(clipRing(ring, west, true), west + 360, false);
    if (piece.length < 3) continue;
    pieces.push(piece.map(([lon, lat]) => [lon - k * 360, lat]));
  }
  return pieces;
}

// A line as pieces inside [-180, 180], split where it crosses the antimeridian.
function cutLine(points) {
  const pieces = [];
  let current = [points[0]];
  for (let i = 1; i < points.length; ++i) {
    const [lon0, lat0] = points[i - 1];
    const [lon1, lat1] = points[i];
    if (Math.abs(lon1 - lon0) > 180) {
      const edge = lon0 > 0 ? 180 : -180;
      const lon1Unwrapped = lon1 + (lon0 > 0 ? 360 : -360);
      const t = (edge - lon0) / (lon1Unwrapped - lon0);
      const lat = lat0 + t * (lat1 - lat0);
      current.push([edge, lat]);
      pieces.push(current);
      current = [[-edge, lat]];
    }
    current.push(points[i]);
  }
  pieces.push(current);
  return pieces.filter((piece) => piece.length >= 2);
}

// Land: each polygon's rings, cut; a cut outer ring gives several shapes, so holes go with the
// piece whose box holds them.
const land = [];
for (const geometry of topology.objects.land.geometries) {
  for (const polygon of polygonsOf(geometry)) {
    const rings = polygon.map(ringPoints);
    const outers = cutRing(rings[0]).map((ring) => ({ rings: [ring] }));
    for (const hole of rings.slice(1)) {
      for (const piece of cutRing(hole)) {
        const [lon, lat] = piece[0];
        const owner = outers.find(({ rings: [outer] }) => {
          const b = bbox([outer]);
          return lon >= b[0] && lon <= b[2] && lat >= b[1] && lat <= b[3];
        });
        (owner || outers[0]).rings.push(piece);
      }
    }
    land.push(...outers);
  }
}

// Borders and coasts from how many countries use each arc.
const users = new Map();
topology.objects.countries.geometries.forEach((geometry, country) => {
  for (const polygon of polygonsOf(geometry)) {
    for (const ring of polygon) {
      for (const index of ring) {
        const arc = index >= 0 ? index : ~index;
        if (!users.has(arc)) users.set(arc, new Set());
        users.get(arc).add(country);
      }
    }
  }
});
const borders = [];
const coasts = [];
for (const [arc, countries] of [...users.entries()].sort((a, b) => a[0] - b[0])) {
  const target = countries.size > 1 ? borders : coasts;
  for (const piece of cutLine(arcs[arc])) target.push({ rings: [piece] });
}

function bbox(rings) {
  const b = [Infinity, Infinity, -Infinity, -Infinity];
  for (const ring of rings) {
    for (const [lon, lat] of ring) {
      b[0] = Math.min(b[0], lon);
      b[1] = Math.min(b[1], lat);
      b[2] = Math.max(b[2], lon);
      b[3] = Math.max(b[3], lat);
    }
  }
  return b;
}

const chunks = [];
function uint32(value) {
  const buffer = Buffer.alloc(4);
  buffer.writeUInt32LE(value);
  chunks.push(buffer);
}
function floats(values) {
  const buffer = Buffer.alloc(4 * values.length);
  values.forEach((value, i) => buffer.writeFloatLE(value, 4 * i));
  chunks.push(buffer);
}

chunks.push(Buffer.from('PLMAP1\0\0', 'latin1'));
uint32(3);
for (const layer of [land, borders, coasts]) {
  uint32(layer.length);
  for (const shape of layer) {
    floats(bbox(shape.rings));
    uint32(shape.rings.length);
    for (const ring of shape.rings) {
      uint32(ring.length);
      floats(ring.flat());
    }
  }
}
fs.writeFileSync(output, Buffer.concat(chunks));
