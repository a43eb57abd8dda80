// Generates the "pool" bundle: bundle.json, templates/*.json and scenes/Pool.json.
// Run from anywhere: `node assets/tools/build-pool-scene.mjs`. The outputs are committed; edit the
// numbers here, not the JSON, so the table geometry stays consistent.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import addDressing from './pool-scene-dressing.mjs';
import { addCanvasScalers, writeJson } from './scene-nodes.mjs';

const bundleDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'bundles', 'pool');

// ---- Table geometry (world units, y up, long axis x, head at -x) ----
const R = 0.25; // ball radius
const BALL_Y = 6.0; // ball centres
// The cloth sits a hair below the balls (0.8e-3, within the 1e-3 of a resting contact): a sweep of
// a ball along the table must never graze the bed slabs at the pockets and report them as met.
const BED_TOP = BALL_Y - R - 0.0008; // 5.7492
const X0 = -8.68, X1 = 9.35; // head and foot cushion faces
const Z0 = -5.55, Z1 = 3.55; // the two long cushion faces
const CX = (X0 + X1) / 2; // side pockets sit at the middle of the long sides
const CZ = -1.0; // rack centre line
const HEAD_STRING_X = -4.15;
const CUSHION_T = 0.4; // cushion depth behind its face
const CUSHION_H = 0.5; // from the bed up to y 6.25
const CORNER_GAP = 0.75; // cushion ends this far from a corner along each rail (mouth ~1.06)
const SIDE_GAP = 0.6; // half the side-pocket mouth
const HOLE = 0.5; // half size of a pocket hole (square cut in the bed)
const HOLE_IN = 0.35; // how far a hole reaches into the playing area
const FLOOR_TOP = 4.0; // pocket floor
const BED_T = 0.5;

// ---- Physics values, easy to tune: written as bundle presets, referenced by the colliders ----
// Why these numbers (the ball scripts lay their own corrections over the engine, see game/table):
// - Every cushion contact is replaced by a mirror at the impact speed, and the only place a ball
//   stops is below speed 0.5, so linear drag is the only thing that takes speed away. With
//   v *= 1 - drag * dt per step a ball slows as e^(-drag t) and needs ln(v / 0.5) / drag seconds:
//   drag 0.55 lets a full-power break rest in 9.3 s head-on (6.2 to 10.4 s for aims up to 0.2 off
//   the apex ball) and a medium shot (12 to 20 u/s) roll for 5.8 to 6.7 s. Less drag lengthens
//   both alike: the time grows only with the log of the speed.
// - Ball-on-ball bounciness 0: each ball's script pushes the ball it strikes along the line of
//   centres by 0.55 to 0.65 of the impact speed. On top of an inelastic engine contact (both
//   balls leave at v/2) that gives the struck ball about 1.05 v and the striker a small bounce
//   back: nearly an elastic hit. With a lively engine contact the push adds energy at every hit
//   and a break potted most of the rack.
// - Ball friction 0.2, angular drag 0.6: a touch of spin from off-centre contacts, gone in a few
//   seconds; heights are frozen, so spin never drives a ball along the cloth.
// - Cushion, bed and pocket materials matter little (cushion rebounds are scripted, balls float
//   on frozen heights); pockets are dead (0.05) so a dropping ball does not bounce out.
// - Mass 1 for every ball: the scripted responses are mass-independent velocity changes.
const TUNING = {
  drag: 0.55, angularDrag: 0.6, ballFriction: 0.2, ballBounciness: 0,
  note: 'drag: the only speed loss (cushions are scripted mirrors); ball bounciness 0: the scripted push ' +
        'on top of an inelastic contact gives a nearly elastic hit; see assets/tools/build-pool-scene.mjs',
};
const presets = {
  ballBody: { mass: 1, drag: TUNING.drag, angularDrag: TUNING.angularDrag, useGravity: true, isKinematic: false,
              freezePositionY: true, collisionDetection: 'Continuous' },
  cueBallBody: { mass: 1, drag: TUNING.drag, angularDrag: TUNING.angularDrag, useGravity: false, isKinematic: false,
                 freezePositionY: true, collisionDetection: 'Continuous' },
  probeBody: { mass: 1, useGravity: false, isKinematic: true },
  ballMaterial: { friction: TUNING.ballFriction, bounciness: TUNING.ballBounciness },
  // The engine's own bounce (averaged with the dead ball: 0.5) only shapes the contact step and the
  // cushion sound's loudness, which the script reads from the velocity after the engine's bounce.
  cushionMaterial: { friction: 0.15, bounciness: 1 },
  bedMaterial: { friction: 0.3, bounciness: 0.1 },
  pocketMaterial: { friction: 0.6, bounciness: 0.05 },
  railMaterial: { friction: 0.2, bounciness: 0 },
};

const r3 = (v) => Math.round(v * 1e4) / 1e4;
const v3 = (x, y, z) => [r3(x), r3(y), r3(z)];

function box(name, tag, min, max, extra = {}) {
  const c = [(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2];
  const s = [max[0] - min[0], max[1] - min[1], max[2] - min[2]];
  return {
    name, tag, position: v3(...c),
    components: [
      { type: 'BoxCollider', size: v3(...s), preset: extra.preset, isTrigger: extra.trigger || undefined },
      ...(extra.visual === false ? [] : [{ type: 'MeshRenderer', mesh: 'cube', material: extra.material }]),
    ].map(clean),
  };
}
function clean(o) {
  for (const k of Object.keys(o)) if (o[k] === undefined) delete o[k];
  return o;
}
/// A thin box from point a along unit direction d, length len (jaws).
function slab(name, tag, a, d, len, material) {
  const c = [a[0] + d[0] * len / 2, BED_TOP + CUSHION_H / 2, a[1] + d[1] * len / 2];
  const yaw = Math.atan2(d[0], d[1]) * 180 / Math.PI;
  return {
    name, tag, position: v3(...c), rotation: v3(0, yaw, 0),
    components: [
      { type: 'BoxCollider', size: v3(0.1, CUSHION_H, len), preset: 'cushionMaterial' },
      { type: 'MeshRenderer', mesh: 'cube', material },
    ],
  };
}
const norm = (x, z) => { const l = Math.hypot(x, z); return [x / l, z / l]; };

// ---- Bed: five slabs leaving the six holes ----
const OX0 = X0 - 0.65, OX1 = X1 + 0.65, OZ0 = Z0 - 0.65, OZ1 = Z1 + 0.65;
// The cloth sits a hundredth below the balls' underside: balls ride at a frozen height, and a
// ball-sized sweep along the cloth (strike, aim guide) must clear the slab edges at the holes.
const CLOTH_TOP = BED_TOP - 0.0092; // 5.74
const bedY = [CLOTH_TOP - BED_T, CLOTH_TOP];
const bed = {
  name: 'TableBase', children: [
    box('Bed_Middle', 'base', [OX0, bedY[0], Z0 + HOLE_IN], [OX1, bedY[1], Z1 - HOLE_IN], { preset: 'bedMaterial', material: 'GoldenBase' }),
    box('Bed_BottomLeft', 'base', [X0 + HOLE_IN, bedY[0], OZ0], [CX - HOLE, bedY[1], Z0 + HOLE_IN], { preset: 'bedMaterial', material: 'GoldenBase' }),
    box('Bed_BottomRight', 'base', [CX + HOLE, bedY[0], OZ0], [X1 - HOLE_IN, bedY[1], Z0 + HOLE_IN], { preset: 'bedMaterial', material: 'GoldenBase' }),
    box('Bed_TopLeft', 'base', [X0 + HOLE_IN, bedY[0], Z1 - HOLE_IN], [CX - HOLE, bedY[1], OZ1], { preset: 'bedMaterial', material: 'GoldenBase' }),
    box('Bed_TopRight', 'base', [CX + HOLE, bedY[0], Z1 - HOLE_IN], [X1 - HOLE_IN, bedY[1], OZ1], { preset: 'bedMaterial', material: 'GoldenBase' }),
  ],
};

// ---- Cushions: faces exactly on the limits, gaps at the pockets ----
const cy = [BED_TOP, BED_TOP + CUSHION_H];
const cush = (name, min, max) => box(name, 'border', min, max, { preset: 'cushionMaterial', material: 'GoldenBorder' });
const cushions = {
  name: 'TableBorder', children: [
    cush('Cushion_BottomLeft', [X0 + CORNER_GAP, cy[0], Z0 - CUSHION_T], [CX - SIDE_GAP, cy[1], Z0]),
    cush('Cushion_BottomRight', [CX + SIDE_GAP, cy[0], Z0 - CUSHION_T], [X1 - CORNER_GAP, cy[1], Z0]),
    cush('Cushion_TopLeft', [X0 + CORNER_GAP, cy[0], Z1], [CX - SIDE_GAP, cy[1], Z1 + CUSHION_T]),
    cush('Cushion_TopRight', [CX + SIDE_GAP, cy[0], Z1], [X1 - CORNER_GAP, cy[1], Z1 + CUSHION_T]),
    cush('Cushion_Head', [X0 - CUSHION_T, cy[0], Z0 + CORNER_GAP], [X0, cy[1], Z1 - CORNER_GAP]),
    cush('Cushion_Foot', [X1, cy[0], Z0 + CORNER_GAP], [X1 + CUSHION_T, cy[1], Z1 - CORNER_GAP]),
  ],
};

// ---- Pockets ----
// sx/sz: which side of the table (-1/+1); sx 0 = side pocket.
const pocketDefs = [
  ['BottomLeft', -1, -1], ['BottomMiddle', 0, -1], ['BottomRight', 1, -1],
  ['TopLeft', -1, 1], ['TopMiddle', 0, 1], ['TopRight', 1, 1],
];
function pocket([label, sx, sz]) {
  const hx = sx < 0 ? X0 - (HOLE - HOLE_IN) : sx > 0 ? X1 + (HOLE - HOLE_IN) : CX;
  const hz = sz < 0 ? Z0 - (HOLE - HOLE_IN) : Z1 + (HOLE - HOLE_IN);
  const gy = BALL_Y;
  // Towards the table from the hole centre.
  const [tx, tz] = sx === 0 ? [0, -sz] : norm(-sx, -sz);
  const local = (wx, wy, wz) => v3(wx - hx, wy - gy, wz - hz);
  // Rim loop pt1..pt6 (revisited pt1..pt3), then pt7..pt9 down to the floor.
  const loop = [];
  const a0 = Math.atan2(tz, tx);
  for (let i = 0; i < 6; ++i) {
    const a = a0 + i * (Math.PI / 3) * (sx >= 0 ? 1 : -1);
    loop.push({ name: `pt${i + 1}`, position: local(hx + 0.18 * Math.cos(a), BALL_Y - 0.2 - 0.05 * i, hz + 0.18 * Math.sin(a)) });
  }
  const down = [
    { name: 'pt7', position: local(hx, 5.2, hz) },
    { name: 'pt8', position: local(hx, 4.7, hz) },
    { name: 'pt9', position: local(hx, FLOOR_TOP + R + 0.05, hz) },
  ];
  const goal = {
    name: `Goal_${label}`,
    position: v3(hx, gy, hz),
    components: [{ type: 'BoxCollider', size: v3(2 * HOLE, 1.0, 2 * HOLE), isTrigger: true }],
    children: [
      // First child: a slow ball entering is pulled here, over the hole.
      { name: 'Mouth', position: local(hx + 0.1 * tx, BALL_Y - 0.1, hz + 0.1 * tz) },
      // Below the floor top: a ball falling towards it always meets the floor first.
      { name: 'Target1', position: local(hx, FLOOR_TOP - 0.2, hz) },
      ...loop, ...down,
    ],
  };
  // Walls round the hole: those on the table side stay below the bed top, the outer ones stand
  // up to catch a fast ball.
  const lo = FLOOR_TOP, inner = BED_TOP - 0.05, outer = BED_TOP + 0.55, w = 0.1;
  const x0 = hx - HOLE, x1 = hx + HOLE, z0 = hz - HOLE, z1 = hz + HOLE;
  const wallX = (side, x) => box(`Wall_${side < 0 ? 'MinX' : 'MaxX'}`, 'goal', [x - (side < 0 ? w : 0), lo, z0 - w], [x + (side > 0 ? w : 0), side === sx ? outer : inner, z1 + w], { preset: 'pocketMaterial', material: 'GoldenBorder' });
  const wallZ = (side, z) => box(`Wall_${side < 0 ? 'MinZ' : 'MaxZ'}`, 'goal', [x0, lo, z - (side < 0 ? w : 0)], [x1, side === sz ? outer : inner, z + (side > 0 ? w : 0)], { preset: 'pocketMaterial', material: 'GoldenBorder' });
  const walls = [wallX(-1, x0), wallX(1, x1), wallZ(-1, z0), wallZ(1, z1)];
  const floor = box('Floor', 'goalbottom', [x0 - w, lo - 0.2, z0 - w], [x1 + w, lo, z1 + w], { preset: 'pocketMaterial', material: 'GoldenBorder' });
  // Jaws: short angled faces from the cushion ends into the hole.
  let jaws;
  if (sx === 0) {
    const zf = sz < 0 ? Z0 : Z1;
    jaws = [
      slab('Jaw_A', 'Corner', [CX - SIDE_GAP, zf], norm(0.25, sz), 0.4, 'GoldenBorder'),
      slab('Jaw_B', 'Corner', [CX + SIDE_GAP, zf], norm(-0.25, sz), 0.4, 'GoldenBorder'),
    ];
  } else {
    const xf = sx < 0 ? X0 : X1, zf = sz < 0 ? Z0 : Z1;
    const d = norm(sx, sz);
    jaws = [
      slab('Jaw_A', 'Corner', [xf - sx * CORNER_GAP, zf], d, 0.45, 'GoldenBorder'),
      slab('Jaw_B', 'Corner', [xf, zf - sz * CORNER_GAP], d, 0.45, 'GoldenBorder'),
    ];
  }
  // What a player sees of the pocket: a dark disc on the cloth, a hair above it so it covers the
  // bed's edges, the size of the hole. Balls dropping through it are drawn over it.
  const hole = {
    name: 'Hole', position: v3(hx, CLOTH_TOP + 0.0001, hz), scale: v3(2 * HOLE, 1, 2 * HOLE),
    components: [{ type: 'MeshRenderer', mesh: 'hole' }],
  };
  return { name: `Pocket_${label}`, children: [goal, hole, ...walls, floor, ...jaws] };
}
const pockets = { name: 'TableHole', children: pocketDefs.map(pocket) };

// ---- Rack: rows x = 4.85 + 0.525k, z = -1.0 + 0.6(j - k/2); 8 in the middle of row 3 ----
const rackRows = [[1], [9, 2], [10, 8, 3], [4, 11, 5, 12], [6, 13, 7, 14, 15]];
const rackPos = {};
rackRows.forEach((row, k) => row.forEach((n, j) => { rackPos[n] = [4.85 + 0.525 * k, CZ + 0.6 * (j - k / 2)]; }));
const ballSounds = [['BallHit', 1], ['PocketDrop', 1], ['CushionHit', 0.8]];
const audio = ([clip, volume]) => ({ type: 'AudioSource', clip, volume });
const balls = {
  name: 'Balls', position: [0, 0, 0],
  children: Array.from({ length: 15 }, (_, i) => {
    const n = i + 1;
    return {
      name: String(n), tag: 'ball', position: v3(rackPos[n][0], BALL_Y, rackPos[n][1]),
      components: [
        { type: 'SphereCollider', radius: R, preset: 'ballMaterial' },
        { type: 'Rigidbody', preset: 'ballBody' },
        { type: 'MeshRenderer', mesh: 'sphere', material: `Ball${n}` },
        ...ballSounds.map(audio),
        { type: 'Ball' },
      ],
    };
  }),
};

// ---- Cue ball under its re-spot parent ----
const CUE = [-5.2, BALL_Y, CZ];
const cueBall = {
  name: 'CueBallParent', position: v3(...CUE),
  children: [{
    name: 'CueBall', tag: 'cueball', position: [0, 0, 0],
    components: [
      { type: 'SphereCollider', radius: R, preset: 'ballMaterial' },
      { type: 'Rigidbody', preset: 'cueBallBody' },
      { type: 'MeshRenderer', mesh: 'sphere', material: 'CueBall' },
      ...ballSounds.map(audio), audio(['CueStrike', 1]),
      { type: 'CueBall' },
    ],
    children: [{ name: 'CueBallChild', components: [{ type: 'MeshRenderer', mesh: 'sphere', material: 'CueBallMarks' }] }],
  }],
};

// ---- Aiming helpers ----
const queryBall = (name, extra = []) => ({
  name, position: v3(...CUE),
  components: [
    { type: 'SphereCollider', radius: R, isTrigger: true },
    { type: 'Rigidbody', preset: 'probeBody' },
    ...extra,
  ],
});
const line = { type: 'LineRenderer', width: 0.04, useWorldSpace: true, startColor: [1, 1, 1, 0.9], endColor: [1, 1, 1, 0.9] };
const aim = [
  queryBall('DummyCueBall', [line]),
  queryBall('CueBallTargetObj1', [line, { type: 'MeshRenderer', mesh: 'sphere', material: 'GhostBall' }]),
  queryBall('CueBallTargetObj2', [{ type: 'MeshRenderer', mesh: 'sphere', material: 'GhostBall' }]),
  { name: 'AfterCueBallHitTarget1DirObj', position: v3(...CUE), components: [{ type: 'MeshRenderer', mesh: 'arrow', material: 'GhostBall' }] },
  { template: 'Ring_Canvas', name: 'Ring_Canvas', position: v3(CUE[0], BALL_Y + 0.02, CUE[2]) },
  { name: 'HighlightBallParent', position: [0, 0, 0], components: [{ type: 'RectTransform', sizeDelta: [0, 0] }] },
];

// ---- Probes for re-spotting: above the balls, below a lifted cue ball (parent-local y 15) ----
const probe = (name, x, y, z) => ({
  name, position: v3(x, y, z),
  components: [
    { type: 'SphereCollider', radius: R, enabled: false },
    { type: 'Rigidbody', preset: 'probeBody' },
  ],
});
// The cue-ball probe sweeps down up to 100; the eight-ball probe up to 15, so it sits within 15 of the bed.
const probes = [probe('NewCueBall', CUE[0], BALL_Y + 10, CUE[2]), probe('NewEightBall', 5.9, BALL_Y + 6, CZ)];

// ---- Stick ----
const STICK_LEN = 7;
const stick = {
  name: 'StickTrans', position: v3(...CUE),
  children: [{
    name: 'Stick', position: [0, 0, 0],
    children: [{ name: 'StickModel', position: v3(0, 0.15, -(R + 0.1 + STICK_LEN / 2)), scale: v3(0.12, 0.12, STICK_LEN),
                 components: [{ type: 'MeshRenderer', mesh: 'cue', material: 'GoldenStick' }] }],
  }],
};

// ---- Ball-return rail beside the foot of the table: start -> bend (+x), then down to the stop (-z) ----
const XR = X1 + 1.8, ZT = Z1 + 1.1, ZE = Z0 - 0.5;
const RAIL = [XR, BALL_Y, 0];
const rl = (x, y, z) => v3(x - RAIL[0], y - RAIL[1], z - RAIL[2]);
const railBox = (name, tag, min, max, extra) => {
  const b = box(name, tag, min, max, extra);
  b.position = rl(...b.position);
  return b;
};
const rail = {
  name: 'PotedBallRail', position: v3(...RAIL),
  components: [{ type: 'PotedBall' }],
  children: [
    { name: 'GrillStartPoint', position: rl(X1 + 1.0, BALL_Y, ZT) },
    { name: 'GrillTurnPoint', position: rl(XR, BALL_Y, ZT) },
    { name: 'GrillEndPoint', position: rl(XR, BALL_Y, ZE) },
    // Faces 0.2 short of the points: a ball heading for a point touches these first.
    railBox('GrillTurn', 'grillturn', [XR + 0.2, BED_TOP, ZT - 0.3], [XR + 0.5, BED_TOP + 0.5, ZT + 0.3], { preset: 'railMaterial', material: 'GoldenBorder' }),
    railBox('GrillEnd', 'grillend', [XR - 0.3, BED_TOP, ZE - 0.5], [XR + 0.3, BED_TOP + 0.5, ZE - 0.2], { preset: 'railMaterial', material: 'GoldenBorder' }),
    railBox('GrillCounter', 'Untagged', [XR - 0.4, BED_TOP - 0.05, ZT - 1.6], [XR + 0.4, BED_TOP + 0.55, ZT - 1.4], { trigger: true, visual: false }),
    { name: 'RailTrack', position: rl(XR, BED_TOP - 0.05, (ZT + ZE) / 2), scale: v3(0.7, 0.1, ZT - ZE + 0.6),
      components: [{ type: 'MeshRenderer', mesh: 'cube', material: 'GoldenBorder' }] },
  ],
};

// ---- Camera: straight down, the table and rail fit a 16:9 landscape screen clear of the HUD ----
// The screen canvases scale from 1280 x 720 so that this whole frame always shows (CanvasScaler,
// Expand), and the camera keeps the 16:9 width on narrower screens (minAspect): the free band
// below, in 1280 x 720 pixels, is then free on every window from 4:3 to 21:9. It leaves out the
// power stick (left), the stick slider and the menu buttons (right), the header and the footer line.
const SAFE = { left: 112, right: 1222, top: 78, bottom: 636 };
// The base border reaches 0.5 beyond the outer cushions; the rail a little beyond its track.
const viewMinX = OX0 - 0.55, viewMaxX = XR + 0.4, viewMinZ = Math.min(OZ0 - 0.55, ZE - 0.3), viewMaxZ = Math.max(OZ1 + 0.55, ZT + 0.1);
const pxPerUnit = Math.min((SAFE.right - SAFE.left) / (viewMaxX - viewMinX), (SAFE.bottom - SAFE.top) / (viewMaxZ - viewMinZ));
const halfH = 360 / pxPerUnit;
// Centre of the content on the band's centre (screen up = +z).
const camX = (viewMinX + viewMaxX) / 2 - ((SAFE.left + SAFE.right) / 2 - 640) / pxPerUnit;
const camZ = (viewMinZ + viewMaxZ) / 2 + ((SAFE.top + SAFE.bottom) / 2 - 360) / pxPerUnit;
const camera = {
  name: 'Main Camera', tag: 'MainCamera', position: v3(camX, BALL_Y + 5.5, camZ), rotation: [90, 0, 0],
  components: [{ type: 'Camera', orthographic: true, orthographicSize: r3(halfH), minAspect: 16 / 9, near: 0.3, far: 200,
                 backgroundColor: [0.05, 0.09, 0.16, 1] }],
};

const lights = {
  name: 'Lights', children: [
    { name: 'MainDirectionalLight', rotation: [50, -30, 0], components: [{ type: 'Light', intensity: 1, color: [1, 0.96, 0.9] }] },
    { name: 'Center_SpotLight', position: v3(CX, 14, CZ), rotation: [90, 0, 0], components: [{ type: 'Light', intensity: 1.2, range: 20 }] },
    { name: 'Left_SpotLight', position: v3(X0 / 2, 14, CZ), rotation: [90, 0, 0], components: [{ type: 'Light', intensity: 0.8, range: 20 }] },
    { name: 'Right_SpotLight', position: v3(X1 / 2, 14, CZ), rotation: [90, 0, 0], components: [{ type: 'Light', intensity: 0.8, range: 20 }] },
  ],
};

const table = {
  name: 'Table',
  children: [
    bed, cushions, pockets,
    { name: 'TableBaseBorder', position: v3(CX, BED_TOP - 0.6, CZ), scale: v3(OX1 - OX0 + 1, 0.6, OZ1 - OZ0 + 1),
      components: [{ type: 'MeshRenderer', mesh: 'cube', material: 'GoldenBorder' }] },
    { name: 'TableStick', components: [{ type: 'MeshRenderer', mesh: 'none', material: 'GoldenStick', enabled: false }] },
  ],
};

// ---- Match managers: the table's constants and the match controller (after the balls, so that
// every ball exists when the controller builds its lists) ----
const managers = {
  name: 'GameManager',
  components: [{ type: 'Constant' }, { type: 'GamePlayController' }],
};

const scene = {
  name: 'Pool',
  _generated: 'by assets/tools/build-pool-scene.mjs; edit the script, not this file',
  _tuning: TUNING,
  objects: [
    camera,
    { name: 'Physics', components: [{ type: 'PhysicsSettings', gravity: [0, -9.81, 0] }] },
    lights, table, balls, cueBall, ...aim, ...probes, stick, rail, managers,
  ],
};

// Other subsystems add their own objects and components through modules next to this script, each
// exporting a default function called with the scene tree, in this order, when the file is there:
// the shot controls (cue stick, power widget, aim guide, ball in hand, spin marker), then the match
// HUD (seats, turn rings, footer messages, panels), then the match rules (nine-ball panel, group
// panels, practice hands, the rules' managers), then the rest of the match screen, then the chat,
// then the result screens, then the reconnecting overlay.
const sceneModules = ['pool-scene-shot.mjs', 'pool-scene-hud.mjs', 'pool-scene-rules.mjs', 'pool-scene-playingui.mjs',
                      'pool-scene-chat.mjs', 'pool-scene-results.mjs', 'pool-scene-reconnecting.mjs'];
for (const file of sceneModules) {
  const path = join(dirname(fileURLToPath(import.meta.url)), file);
  if (!existsSync(path)) continue;
  const mod = await import(pathToFileURL(path).href);
  if (typeof mod.default !== 'function') throw new Error(`${file} exports no default function`);
  mod.default(scene, { R, BALL_Y, CUE, presets });
}

// ---- Bundle ----
const ballColours = {
  1: [1, 0.8, 0], 2: [0, 0.2, 0.8], 3: [0.85, 0.1, 0.1], 4: [0.4, 0.1, 0.6], 5: [1, 0.45, 0], 6: [0, 0.5, 0.2],
  7: [0.5, 0.1, 0.1], 8: [0.05, 0.05, 0.05],
};
const materials = {};
for (let n = 1; n <= 15; ++n) materials[`Ball${n}`] = { color: [...ballColours[n > 8 ? n - 8 : n], 1], shader: 'Mobile/VertexLit', params: { stripe: n > 8 ? 1 : 0 } };
materials.CueBall = { color: [1, 1, 1, 1], shader: 'Mobile/VertexLit' };
materials.CueBallMarks = { color: [0.9, 0.1, 0.1, 1], shader: 'Mobile/VertexLit' };
materials.GhostBall = { color: [1, 1, 1, 0.35], shader: 'Sprites/Default' };
const tiers = { Bronze: [0.55, 0.35, 0.2], Silver: [0.6, 0.62, 0.66], Golden: [0.8, 0.62, 0.2], Crown: [0.45, 0.1, 0.5],
                Ruby: [0.6, 0.05, 0.15], Diamond: [0.3, 0.6, 0.8], TwoXDiamond: [0.15, 0.4, 0.75], God: [0.1, 0.1, 0.1] };
for (const [t, c] of Object.entries(tiers)) {
  materials[`${t}Base`] = { color: [0.05, 0.35, 0.2, 1], shader: 'Mobile/VertexLit', params: { tint: 1 } };
  materials[`${t}Border`] = { color: [...c, 1], shader: 'Mobile/VertexLit' };
  materials[`${t}Stick`] = { color: [...c, 1], shader: 'Mobile/VertexLit' };
}
const sprites = {};
for (let n = 1; n <= 15; ++n) sprites[String(n)] = { size: [64, 64] };
for (const s of ['white_ring', 'red_ring']) sprites[s] = { size: [128, 128] };
for (const s of ['solid_msg', 'stripes_msg']) sprites[s] = { size: [256, 64] };
sprites.YouWinBanner = { size: [640, 140] };
sprites.WinningCrown = { size: [96, 64] };
for (let i = 0; i <= 5; ++i) sprites[`Emoji${i}`] = { size: [96, 96] };
for (const s of ['on_selected', 'on_unselected', 'off_selected', 'off_unselected']) sprites[s] = { size: [96, 48] };

// Table dressing: tier materials, lights, ball shadows, background mask, spinner, light panel.
addDressing(scene, { R, BALL_Y, materials, sprites });

const bundle = {
  name: 'pool',
  _generated: 'by assets/tools/build-pool-scene.mjs',
  scenes: ['Pool'],
  templates: ['Ring_Canvas', 'PreMsg', 'ImojiIcon'],
  presets,
  materials,
  sprites,
  audioClips: { BallHit: { length: 0.2 }, PocketDrop: { length: 0.6 }, CushionHit: { length: 0.25 }, CueStrike: { length: 0.3 },
                CoinSound: { length: 1.2 } },
};

// The chat panel's buttons report to their own PlayingChatObj.
const chatButton = { type: 'Button', onClick: { target: '.', component: 'PlayingChatObj', op: 'OnClickBtn' } };
const templates = {
  Ring_Canvas: {
    name: 'Ring_Canvas', rotation: [90, 0, 0], scale: [0.01, 0.01, 0.01],
    components: [{ type: 'RectTransform', sizeDelta: [100, 100] }, { type: 'Canvas', renderMode: 'WorldSpace' }],
    children: [{ name: 'Ring', components: [{ type: 'RectTransform', sizeDelta: [100, 100] }, { type: 'Image', sprite: 'white_ring' }] }],
  },
  PreMsg: {
    name: 'PreMsg', components: [{ type: 'RectTransform', sizeDelta: [300, 48] }, chatButton, { type: 'PlayingChatObj' }],
    children: [{ name: 'Text', components: [{ type: 'RectTransform', sizeDelta: [300, 48] }, { type: 'Text', text: '' }] }],
  },
  ImojiIcon: {
    name: 'ImojiIcon', components: [{ type: 'RectTransform', sizeDelta: [96, 96] }, chatButton, { type: 'PlayingChatObj' }],
    children: [{ name: 'Icon', components: [{ type: 'RectTransform', sizeDelta: [96, 96] }, { type: 'Image', sprite: 'Emoji0' }] }],
  },
};

// Every screen canvas fits the window from the 1280 x 720 layout (see the camera above).
addCanvasScalers(scene.objects);

const write = (rel, value) => writeJson(bundleDir, rel, value);
write('bundle.json', bundle);
write('scenes/Pool.json', scene);
for (const [name, t] of Object.entries(templates)) write(`templates/${name}.json`, t);
console.log(`wrote ${bundleDir}: head string ${HEAD_STRING_X}, camera size ${r3(halfH)}`);
