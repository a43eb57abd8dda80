// The table dressing of the "Pool" scene: the tier look (TableCustomization), ball shadows, the
// background mask over the header band, the spinner on the head rail and the light-tuning panel
// (built hidden; nothing on the match screen opens it). build-pool-scene.mjs imports this module
// and calls it with the scene object tree, and with the bundle's materials and sprites when it has
// them, before writing the files.

import { findNode, need, rect } from './scene-nodes.mjs';

// Table outline, as build-pool-scene.mjs lays it out.
const X0 = -8.68, X1 = 9.35, Z0 = -5.55, Z1 = 3.55;
const CX = (X0 + X1) / 2; // side pockets
const OZ0 = Z0 - 0.65; // outer edge of the bed on the near side
const RAIL_TOP_Z = Z1 + 1.1 + 0.3; // far side of the ball-return rail's bend
const TIERS = ['Bronze', 'Silver', 'Golden', 'Crown', 'Ruby', 'Diamond', 'TwoXDiamond', 'God'];

const addComponent = (node, c) => {
  if ((node.components || []).some((x) => x.type === c.type)) return;
  node.components = [...(node.components || []), c];
};
const r3 = (v) => Math.round(v * 1e4) / 1e4;
const lightOf = (scene, name) => (need(scene, name, WHO).components || []).find((c) => c.type === 'Light') || {};

const WHO = 'pool-scene-dressing';

export default function addDressing(scene, { R = 0.25, BALL_Y = 6.0, materials, sprites } = {}) {
  const BED_TOP = BALL_Y - R;

  // Tier look: materials and the main light's brightness, once the scene starts.
  for (const name of ['TableBaseBorder', 'TableBorder', 'TableHole', 'TableBase', 'TableStick',
                      'Center_SpotLight', 'Left_SpotLight', 'Right_SpotLight', 'MainDirectionalLight'])
    need(scene, name, WHO);
  if (!findNode(scene.objects, 'TableDressing'))
    scene.objects.push({ name: 'TableDressing', components: [{ type: 'TableCustomization' }] });

  // Every ball and the cue ball cast a shadow on the cloth (the shadows are made under "Balls",
  // after the fifteen balls).
  for (const b of need(scene, 'Balls', WHO).children || []) addComponent(b, { type: 'FakeShadowController', offset: [0.05, -(R - 0.005), -0.06] });
  addComponent(need(scene, 'CueBall', WHO), { type: 'FakeShadowController', offset: [0.05, -(R - 0.005), -0.06] });

  // Background mask over the band above the table, where the match header sits: above the cue
  // stick, below the camera, so a cue swung up towards the header vanishes into the background.
  const cam = need(scene, 'Main Camera', WHO);
  const camC = (cam.components || []).find((c) => c.type === 'Camera') || {};
  const size = camC.orthographicSize ?? 5;
  const top = cam.position[2] + size + 0.5;
  const bottom = RAIL_TOP_Z + 0.05;
  const wide = 2 * size * (21 / 9) + 2; // covers screens up to 21:9
  scene.objects.push({
    name: 'CueHideMask', position: [cam.position[0], BALL_Y + 1.5, r3((top + bottom) / 2)], rotation: [90, 0, 0],
    scale: [r3(wide), r3(top - bottom), 1],
    // Already in the background colour in the data; the component keeps it so if the camera changes.
    components: [{ type: 'SpriteRenderer', sprite: 'CueHideMask', color: [...(camC.backgroundColor || [0, 0, 0]).slice(0, 3), 1],
                   castShadows: false, receiveShadows: false },
                 { type: 'CueHideSetColor' }],
  });

  // Spinner: a small emblem on the near rail, between the corner and the side pocket, turning flat
  // on the table (the power widget covers the head rail).
  scene.objects.push({
    name: 'Spinner', position: [r3((X0 + CX) / 2), r3(BED_TOP - 0.25), r3(OZ0 - 0.25)], rotation: [90, 0, 0], scale: [0.3, 0.3, 1],
    components: [{ type: 'SpriteRenderer', sprite: 'Spinner', color: [0.95, 0.78, 0.3, 1], castShadows: false },
                 { type: 'Rotate' }],
  });

  // Light-tuning panel: one slider per spot light (intensity = 100 x value), hidden at scale 0.
  const panel = 'LightCanvas/LightHandlerPanel';
  const row = (label, light, y) => {
    const intensity = lightOf(scene, light).intensity ?? 1;
    return [
      { name: `${label}Txt`, components: [rect([260, 36], { anchoredPosition: [-150, y] }),
                                          { type: 'Text', text: `${label} : ${intensity}`, fontSize: 22 }] },
      {
        name: `${label}Slider`,
        components: [
          rect([240, 28], { anchoredPosition: [130, y] }),
          { type: 'Slider', minValue: 0, maxValue: 0.05, value: intensity / 100,
            onValueChanged: { target: panel, component: 'LightHandler', op: `On${label}LightChange`, passValue: true } },
        ],
      },
    ];
  };
  scene.objects.push({
    name: 'LightCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 5 }],
    children: [{
      name: 'LightHandlerPanel', scale: [0, 0, 0],
      components: [rect([600, 260]), { type: 'Image', sprite: 'LightPanelBg', color: [0.05, 0.07, 0.12, 0.92] },
                   { type: 'LightHandler' }],
      children: [
        ...row('Center', 'Center_SpotLight', 70),
        ...row('Left', 'Left_SpotLight', 10),
        ...row('Right', 'Right_SpotLight', -50),
        {
          name: 'Btn_LightClose',
          components: [rect([120, 40], { anchoredPosition: [0, -105] }), { type: 'Image', sprite: 'LightPanelClose' },
                       { type: 'Button', onClick: { target: panel, component: 'LightHandler', op: 'OnClickClose' } }],
          children: [{ name: 'Txt_Close', components: [rect([120, 40]), { type: 'Text', text: 'Close', fontSize: 20, alignment: 'MiddleCenter' }] }],
        },
      ],
    }],
  });

  // Bundle assets: the tier materials (the generator's own win), the mask and spinner sprites,
  // and the shadow's size for front ends that size sprites from the bundle.
  if (materials) {
    for (const t of TIERS) for (const part of ['Base', 'Border', 'Stick'])
      if (!materials[`${t}${part}`]) materials[`${t}${part}`] = { color: [0.5, 0.5, 0.5, 1], shader: 'Mobile/VertexLit' };
  }
  if (sprites) {
    sprites.CueHideMask ??= { size: [100, 100], color: [1, 1, 1, 1] };
    sprites.Spinner ??= { size: [100, 100], color: [1, 1, 1, 1] };
    sprites.LightPanelBg ??= { size: [600, 260] };
    sprites.LightPanelClose ??= { size: [120, 40] };
    sprites.FakeShadow ??= { size: [64, 64], color: [0, 0, 0, 0.45] };
  }
  return scene;
}
