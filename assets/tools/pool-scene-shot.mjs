// The shot controls of the "Pool" scene: cue stick, aim guide, ball in hand, power widget and spin
// panel. build-pool-scene.mjs imports this module and calls it with the scene object tree before
// writing Pool.json.

import { findNode, need, addComponent, addChild, rect } from './scene-nodes.mjs';

// Playing area of the table (cushion faces), as build-pool-scene.mjs lays it out.
const X0 = -8.68, X1 = 9.35, Z0 = -5.55, Z1 = 3.55, HEAD_STRING_X = -4.15;

const image = (sprite, extra = {}) => ({ type: 'Image', sprite, ...extra });
const call = (target, component, op) => ({ target, component, op });

const WHO = 'pool-scene-shot';

export default function addShotComponents(scene, { R = 0.25, BALL_Y = 6.0, CUE = [-5.2, 6.0, -1.0] } = {}) {
  const BED_TOP = BALL_Y - R;

  // Cue stick: turns about the cue ball, pulled back by the power widget.
  addComponent(need(scene, 'Stick', WHO), { type: 'StickController', CueSenstivity: 1, StickTrans: 'StickTrans' });

  // Aim guide. The ring travels with the ghost ball and is decoration only: a press over it must
  // still reach the cue ball and the table.
  const ringAt = scene.objects.findIndex((n) => n.name === 'Ring_Canvas');
  if (ringAt >= 0) scene.objects.splice(ringAt, 1);
  addChild(need(scene, 'CueBallTargetObj1', WHO), {
    name: 'Ring_Canvas', position: [0, 0.02, 0], rotation: [90, 0, 0], scale: [0.01, 0.01, 0.01],
    components: [rect([100, 100]), { type: 'Canvas', renderMode: 'WorldSpace' }],
    children: [{ name: 'Ring', components: [rect([64, 64]), image('white_ring', { raycastTarget: false })] }],
  });

  // The table's touch surface: a thin trigger just above the ball tops, below the ball-in-hand
  // target's top, over the whole playing area and the pocket mouths.
  scene.objects.push({
    name: 'TableTouchSurface', position: [(X0 + X1) / 2, BALL_Y + R + 0.15, (Z0 + Z1) / 2],
    components: [{ type: 'BoxCollider', size: [X1 - X0 + 1, 0.05, Z1 - Z0 + 1], isTrigger: true }, { type: 'MouseController' }],
  });

  // Ball in hand: a touch target larger than the ball, so a press on the cue ball meets it first;
  // offered (collider enabled) by the match controller.
  scene.objects.push({
    name: 'CueBallMoveHandler', position: CUE,
    components: [{ type: 'SphereCollider', radius: 0.6, isTrigger: true, enabled: false }, { type: 'CueBallMoveHandler' }],
    children: [{
      name: 'CueBallMoveCanvas', position: [0, R + 0.05, 0], rotation: [90, 0, 0], scale: [0.01, 0.01, 0.01],
      components: [rect([120, 120]), { type: 'Canvas', renderMode: 'WorldSpace' }],
      children: [
        { name: 'UserHandSprite', active: false, components: [rect([90, 90]), image('UserHandSprite', { raycastTarget: false })] },
        { name: 'BallMoveSprite', active: false, components: [rect([120, 120]), image('BallMoveSprite', { raycastTarget: false })] },
      ],
    }],
  });
  scene.objects.push({
    name: 'MovementHighlightCanvas', position: [(X0 + HEAD_STRING_X) / 2, BED_TOP + 0.01, (Z0 + Z1) / 2],
    rotation: [90, 0, 0], scale: [0.01, 0.01, 0.01],
    components: [rect([(HEAD_STRING_X - X0) * 100, (Z1 - Z0) * 100]), { type: 'Canvas', renderMode: 'WorldSpace' }],
    children: [{
      name: 'MovementHighlightSprite', active: false,
      components: [rect([(HEAD_STRING_X - X0) * 100, (Z1 - Z0) * 100]),
                   image('MovementHighlightSprite', { color: [1, 1, 1, 0.25], raycastTarget: false })],
    }],
  });

  scene.objects.push({ name: 'ShotManager', components: [{ type: 'DrawLineHandler' }] });

  // Power widget on the left edge. Its handle rests at local y -104 and travels down to -313; the
  // widget sits where the handle's screen height maps to world z near 0, so the grab does not jump.
  const power = 'ShotCanvas/PowerStick';
  const shotCanvas = {
    name: 'ShotCanvas',
    components: [rect([1280, 720]), { type: 'Canvas', renderMode: 'ScreenSpaceOverlay', sortingOrder: 1 }],
    children: [
      {
        name: 'PowerStick',
        components: [
          rect([80, 40], { anchorMin: [0, 0.5], anchorMax: [0, 0.5], anchoredPosition: [60, 120] }),
          { type: 'StickDragController', stick: `${power}/StickHandle` },
          {
            type: 'EventTrigger',
            pointerDown: call(power, 'StickDragController', 'OnMouseDownStick'),
            beginDrag: call(power, 'StickDragController', 'OnMouseDragStick'),
            pointerUp: call(power, 'StickDragController', 'OnMouseUpStick'),
          },
        ],
        children: [
          { name: 'PowerBg', components: [rect([80, 290], { anchoredPosition: [0, -208] }), image('PowerBg', { color: [0, 0, 0, 0.4] })] },
          { name: 'StickHandle', components: [rect([70, 40], { anchoredPosition: [0, -104] }), image('PowerStickHandle')] },
        ],
      },
      {
        name: 'SpinButton',
        // Right of the return rail, below the power slider, so the balls queued at the rail's end stay in view.
        components: [rect([60, 60], { anchorMin: [1, 0], anchorMax: [1, 0], anchoredPosition: [-32, 40] }), image('SpinButton')],
        children: [{ name: 'Btn_Marker', components: [rect([16, 16]), image('SpinDot', { raycastTarget: false })] }],
      },
    ],
  };
  scene.objects.push(shotCanvas);

  // Spin panel: a camera canvas facing its own camera, so the panel lies in a world x-y plane and
  // the marker's world offset reads directly as table x and z. With an orthographic size of 5 on a
  // 720-pixel screen, the 120-unit rim is 1.67 world units: 3.3 u/s after the first contact.
  scene.objects.push({
    name: 'SpinCamera', position: [0, 60, -100],
    components: [{ type: 'Camera', orthographic: true, orthographicSize: 5, near: 0.3, far: 50 }],
  });
  scene.objects.push({
    name: 'SpinCanvas',
    components: [rect([1280, 720]),
                 { type: 'Canvas', renderMode: 'ScreenSpaceCamera', worldCamera: 'SpinCamera', planeDistance: 10, sortingOrder: 2 }],
    children: [{
      name: 'CueAdjuster', scale: [0, 0, 0],
      components: [rect([1280, 720])],
      children: [{
        name: 'CueBg', components: [rect([280, 280]), image('CueBg')],
        children: [{
          name: 'CueMarker',
          components: [rect([40, 40]), image('CueMarker', { raycastTarget: false }),
                       { type: 'UpdatedCueMarker', parentCanvas: 'SpinCanvas' }],
        }],
      }],
    }],
  });
  // The match screen owns the spin panel; until its own layout exists it is this stand-in.
  if (!findNode(scene.objects, 'PlayingUI'))
    scene.objects.push({ name: 'PlayingUI', components: [{ type: 'PlayingUI', CueAdjuster: 'SpinCanvas/CueAdjuster' }] });

  return scene;
}
